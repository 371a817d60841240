#pragma once
#include <array>

#include "engine/object/Behaviour.h"

namespace game {

class LivingBehaviour;

// A cloud of gas that, at its creation, finds one humanoid body in its radius and makes
// it choke, sicken and, some seconds later, pass out.
class GasCloudBehaviour : public engine::Behaviour {
 public:
  // The choking pose and the faces shown.
  static constexpr int32_t kChokingAnimationID = 20;
  static constexpr int32_t kChokingEmoteID = 4;
  static constexpr int32_t kCalmEmoteID = 0;

  float radius = 1.5f;
  // Whole numbers from entry 0 up to but excluding entry 1.
  std::array<int32_t, 2> knockoutTime{5, 10};
  std::array<int32_t, 2> damage{5, 10};

  void Start() override;

 private:
  LivingBehaviour* FindVictim() const;
};

}  // namespace game
