#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/StreamBuffers.h"

namespace engine {

class PropertySheet;
class RenderQueue;

// Draws a sorted queue, one draw call per run of neighbours that share material, main
// texture and property block. Vertex colour carries each sprite's tint, so tints never
// break a run.
class SpriteBatcher {
 public:
  // `drawValues` holds what the camera sets for this pass (matrices, screen size).
  // Returns the number of draw calls made.
  int Draw(const RenderQueue& queue, const PropertySheet& drawValues);

 private:
  StreamBuffers buffers_;
  std::vector<uint32_t> sorted_;
};

}  // namespace engine
