#pragma once
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/FixedJoint2D.h"
#include "game/items/weapons/HarpoonBehaviour.h"

namespace game {

// The dart on a harpoon's hook: it sticks to the body part it strikes while the hook is
// out, and shocks the body.
class TaserBehaviour : public engine::Behaviour {
 public:
  engine::Ref<HarpoonBehaviour> harpoonBehaviour;
  float jointBreakForce = 100;
  engine::Ref<engine::FixedJoint2D> joint;
  engine::AudioClip::Ptr electricClickingSound;
  std::array<int32_t, 2> shockTime{1, 2};
  std::array<int32_t, 2> damage{0, 0};

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
