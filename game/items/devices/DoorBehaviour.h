#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// A swing door: activation opens and closes it, its open picture turning about its
// vertical axis; a hard enough push from its knock side bursts it open.
class DoorBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> doorHandles;
  engine::Ref<engine::Collider2D> doorCollider;
  float speed = 100;  // degrees per second
  engine::Ref<engine::Transform> openDoorBackground;
  float openAngle = 0;
  bool canBeKnocked = true;
  engine::Vec2 knockDirection{1, 0};  // in the door's own axes
  float knockImpulse = 25;
  float knockDirectionTolerance = 0.5f;
  std::vector<engine::AudioClip::Ptr> knockSounds;
  float closeAngle = 0;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  bool isOpen = false;
  bool isChangingAngle = false;

  static void Reflect(engine::ComponentType& t);

  void Interact();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  float BackgroundAngle() const;
  void SetBackgroundAngle(float degrees);
  void ShowClosed(bool closed);
};

}  // namespace game
