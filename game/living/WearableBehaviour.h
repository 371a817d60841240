#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"

namespace game {

class PhysicalBehaviour;

// Marks a body part that can wear clothes; `id` is the kind of part the clothes' wear
// tables refer to. Data only.
class WearableBehaviour : public engine::Behaviour {
 public:
  static constexpr float WEAR_DYNAMICSCALE_MARGIN = 0.15f;

  int32_t id = 0;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  std::vector<engine::Ref<WearableBehaviour>> childs;
  std::vector<int32_t> wearedClothesIDs;
  bool changeScaleOnWear = false;
  bool scaleDependsOnMainScale = false;
  engine::Vec2 clothScale{1, 1};
};

}  // namespace game
