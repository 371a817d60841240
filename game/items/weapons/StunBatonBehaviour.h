#pragma once
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// A baton whose tip sparks on a hard enough strike and shocks the body part it strikes.
class StunBatonBehaviour : public engine::Behaviour {
 public:
  float strengtToStun = 15;
  engine::Ref<engine::Collider2D> stunCollider;
  engine::AudioClip::Ptr stunSound;
  engine::Ref<engine::GameObject> particle;
  std::array<int32_t, 2> shockTime{0, 0};
  std::array<int32_t, 2> damage{0, 0};
  engine::Ref<PhysicalBehaviour> physicalBehaviour;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
