#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// Which pixels of the object's sprite were erased (by lava and the slicer), so a saved
// scene can erase them again, and the counters those tools keep.
class AffectedTexture : public engine::Behaviour {
 public:
  // Erased pixels in the object's own texture, each once.
  std::vector<engine::Vec2Int> pixels;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  int32_t removedPixels = 0;
  bool affectedCollider = false;
  float lastSoundTime = 0.0f;
  // Game time of the last lava pass over the picture.
  float lastUpdateTime = 0.0f;
  int32_t initialTransparentCount = 0;
  bool isTextureCopied = false;

  // Erases every listed pixel and uploads the texture once. Points outside the texture
  // (a damaged save) are dropped from the list.
  void Initialize(PhysicalBehaviour* pb, std::vector<engine::Vec2Int> affectedPixels);
  // Makes the pixel transparent in the renderer's colour; the first call gives the object
  // its own texture copy. The caller uploads the texture; `apply` is not used.
  void AffectPixel(engine::Vec2Int pixel, bool apply);

 private:
  bool EnsureOwnTexture();
};

}  // namespace game
