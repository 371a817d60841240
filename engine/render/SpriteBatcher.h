#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/StreamBuffers.h"
#include "engine/render/TextureSlots.h"

namespace engine {

class PropertySheet;
class RenderQueue;
struct DrawItem;

// Draws a sorted queue, one draw call per run of neighbours that share material and
// property block. Where the material's shader takes texture slots and no block is set,
// a run holds up to TextureSlots::kCount main textures, each vertex naming the slot of
// its own; otherwise a run keeps one main texture. Vertex colour carries each sprite's
// tint, so tints never break a run.
class SpriteBatcher {
 public:
  // `drawValues` holds what the camera sets for this pass (matrices, screen size).
  // Returns the number of draw calls made.
  int Draw(const RenderQueue& queue, const PropertySheet& drawValues);

 private:
  struct Run {
    size_t end;  // the item after its last
    uint32_t indexCount;
    TextureSlots textures;
  };
  // Adds the run that starts at item `first`, giving its items' vertices their slots.
  void AddRun(const RenderQueue& queue, size_t first);
  void Upload(const RenderQueue& queue);

  StreamBuffers buffers_;
  std::vector<uint32_t> sorted_;
  std::vector<float> vertexSlots_;  // per vertex, kept apart from the queue's vertices
  std::vector<Run> runs_;
  bool slotted_ = false;  // whether this device can draw runs of several textures
};

}  // namespace engine
