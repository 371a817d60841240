#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"

namespace game {

// A piece of terrain whose pixels weapons and lava erase. So far: remembering its picture
// at creation and putting it back.
class DestructibleTerrain : public engine::Behaviour {
 public:
  void Awake() override;
  // Writes the pixels of creation back into the texture, applies them and traces the
  // collider again.
  void Restore();

 private:
  std::vector<engine::Color32> startPixels_;
};

}  // namespace game
