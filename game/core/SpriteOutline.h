#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class Sprite;
}

namespace game {

// The outline of a sprite's visible pixels as simple polygons without holes, ready for a
// polygon collider: several islands give several paths, and a shape with holes is cut
// into pieces that leave the holes open.
class SpriteOutline {
 public:
  // Pixels at or below this alpha (0-255) count as empty.
  static constexpr uint8_t kAlphaCutoff = 0;
  // How far, in pixels, the simplified outline may stray from the traced one: at least
  // kTolerance, and for large sprites a share of their larger side, so that a big round
  // shape does not become hundreds of fixtures.
  static constexpr float kTolerance = 0.3f;
  static constexpr float kRelativeTolerance = 0.004f;

  // Paths in the sprite's local units (around its pivot). Empty when nothing is visible
  // or the texture cannot be read (the error is logged). `tolerance` (pixels) takes the
  // place of kTolerance as the least allowed straying.
  static std::vector<std::vector<engine::Vec2>> Trace(const engine::Sprite& sprite, float tolerance = kTolerance);

  // The same in pixel units over a `width` x `height` mask, row 0 at the bottom.
  static std::vector<std::vector<engine::Vec2>> TraceMask(const std::vector<uint8_t>& solid, int width, int height,
                                                          float tolerance = kTolerance);
};

}  // namespace game
