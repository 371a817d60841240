#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/StreamBuffers.h"

namespace engine {

class PropertySheet;
class RenderQueue;
struct DrawKey;

// Draws a sorted queue, one draw call per group of items that share material, main
// texture and property block. An item joins an earlier group of its key when it shares
// no pixel with anything drawn between: pixels apart do not depend on each other's
// order, so the picture is the one the sorted order draws. Vertex colour carries each
// sprite's tint, so tints never break a group.
class SpriteBatcher {
 public:
  // `drawValues` holds what the camera sets for this pass (matrices, screen size).
  // Returns the number of draw calls made.
  int Draw(const RenderQueue& queue, const PropertySheet& drawValues);

 private:
  struct Group {
    uint32_t firstItem, lastItem;
    Rect bounds;  // around its items'
    uint32_t indexCount;
  };
  void MeasureItems(const RenderQueue& queue);
  bool Overlaps(const Group& group, const Rect& bounds) const;
  void BuildGroups(const RenderQueue& queue);

  StreamBuffers buffers_;
  std::vector<uint32_t> sorted_;
  std::vector<Rect> bounds_;     // per item, of its vertices
  std::vector<uint32_t> next_;   // per item, the next of its group
  std::vector<Group> groups_;
};

}  // namespace engine
