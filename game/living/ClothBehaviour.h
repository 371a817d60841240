#pragma once
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Sprite.h"

namespace game {

// A cloth worn on a body part. So far only how it sits on each kind of wearer.
class ClothBehaviour : public engine::Behaviour {
 public:
  // Where the cloth sits on one kind of wearer, and the picture it shows there.
  struct WearableObject {
    int32_t id = 0;
    engine::Vec2 offset;
    std::shared_ptr<engine::Sprite> changedSprite;
  };

  std::vector<WearableObject> wearableObjects;
};

}  // namespace game
