#pragma once
#include <array>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

class LivingBehaviour;

// The damage of a physical bullet: on its first contact it leaves its hit particle,
// wounds and hurts a body part it struck, and vanishes.
class PhysicalBulletBehaviour : public engine::Behaviour {
 public:
  // Whole numbers from entry 0 up to but excluding entry 1.
  std::array<int32_t, 2> damage{0, 0};
  engine::Ref<engine::GameObject> hitParticle;
  std::vector<engine::Vec2> radius;
  bool criticalShot = false;
  std::array<int32_t, 2> criticalChance{0, 0};
  std::vector<engine::Vec2> criticalShotRadius;
  std::array<float, 2> criticalAlphaLost{0.2f, 0.3f};

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void Wound(LivingBehaviour* living, engine::Vec2 at);
};

}  // namespace game
