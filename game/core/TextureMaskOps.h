#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Cuts the pixels of a sprite's texture that a mask sprite covers and puts them back
// later; emotes use it to swap parts of a face.
class TextureMaskOps {
 public:
  // One removed pixel, at a column and row inside the sprite's texture rectangle, with
  // its colour from before the removal.
  struct PixelData {
    uint16_t x = 0;
    uint16_t y = 0;
    engine::Color32 color;
  };

  // The mask is scaled onto the target rectangle (nearest neighbour). Every target pixel
  // with some alpha under a mask pixel with some alpha is recorded, in row order, and made
  // fully transparent. `removed` stays empty when nothing was cut.
  static void RemoveByMask(engine::SpriteRenderer* from, const engine::Sprite* mask, std::vector<PixelData>& removed);
  // Writes the recorded colours back, whatever the pixels hold now.
  static void Restore(engine::SpriteRenderer* from, const std::vector<PixelData>& removed);
};

}  // namespace game
