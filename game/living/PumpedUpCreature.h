#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

class HumanoidBehaviour;

// A second after it is enabled, chosen parts of the body swell one by one.
class PumpedUpCreature : public engine::Behaviour {
 public:
  struct MutatedPart {
    // Index into the body's part list.
    int32_t id = 0;
    float scaleMultiplier = 1.0f;
  };

  std::vector<MutatedPart> mutatedParts;
  // Whole seconds before each swelling, from entry 0 up to but excluding entry 1.
  std::array<int32_t, 2> mutatingCooldown{0, 0};

  void OnEnable() override;

 private:
  engine::Routine Swell(engine::Ref<HumanoidBehaviour> body);
};

}  // namespace game
