#pragma once
#include "engine/physics/Rigidbody2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/tween/Ease.h"


namespace game {

class UmbrellaBehaviour;

// A parachute that opens by itself when its carrier falls fast and folds away once the
// carrier has slowed down for a while; the braking is its umbrella's.
class ParachuteBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody2D> rb;  // the carrier's
  engine::Ref<engine::GameObject> parachuteObject;
  engine::Ref<engine::Transform> deployPoint;
  engine::Ref<UmbrellaBehaviour> umbrella;
  float openFallSpeed = 8;
  float closeFallSpeed = 3;
  float slowDuration = 0.5f;
  float autoCloseDuration = 0;  // 0: never closes on time alone
  float openTweenDuration = 0.4f;
  float closeTweenDuration = 0.4f;
  float closeDelay = 1;
  engine::EaseType openEase = engine::EaseType::OutBack;
  engine::EaseType closeEase = engine::EaseType::InBack;

  bool _isOpen = false;
  float _openedAt = 0;
  float _slowTimer = 0;

  static void Reflect(engine::ComponentType& t);

  void Open();
  void Close();
  void CloseImmediate();

  void Awake() override;
  void Update() override;

 private:
  engine::Vec3 canopyScale_{1, 1, 1};
};

}  // namespace game
