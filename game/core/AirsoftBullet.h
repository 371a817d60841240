#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// The pellet of an airsoft gun: it wounds the first living thing it hits (unless that
// first contact is the gun itself), then shrinks away.
class AirsoftBullet : public engine::Behaviour {
 public:
  // How a pellet's wound is painted.
  static constexpr float kSpreadRadius = 0.2f;
  static constexpr float kCriticalAlphaLost = 0.55f;

  float speed = 6000.0f;
  float timerToDestroy = 1.5f;  // game seconds before the shrink
  float destroyTime = 2.0f;     // game seconds of shrinking
  std::vector<engine::Vec2> woundRadius;
  float damage = 0.0f;
  engine::Ref<engine::GameObject> sourceWeapon;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  bool collided = false;

  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void Shrink();
};

}  // namespace game
