#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/StreamBuffers.h"

namespace engine {

class Material;
class RenderQueue;
class Texture;
struct DrawKey;

// Draws a sorted queue, one draw call per group of items that share material, main
// texture and property block. An item joins an earlier group of its key when it shares
// no pixel with anything drawn between: pixels apart do not depend on each other's
// order, so the picture is the one the sorted order draws. Vertex colour carries each
// sprite's tint, so tints never break a group.
//
// Items of one material also share a call across textures and blocks when the material's
// shader offers the slot variants (keywords SPRITE_SLOTS_2 to SPRITE_SLOTS_8, textures
// _MainTex and _SpriteTex1 to _SpriteTex7) and their blocks hold only the values it reads
// per slot (Shader::slotValues): each texture and block takes a slot, every vertex names
// its slot, so the picture is the one a call per texture and block draws. A software
// renderer samples every unit of a call at each of its pixels, so a
// texture joins a group only while the extra sampling stays under what a call costs.
class SpriteBatcher {
 public:
  static constexpr int kSlots = 8;
  // Pixels that sampling one more texture may add to a call instead of a call of its own.
  // A lit sprite's call costs a software renderer about twice an interface call: on the
  // sandbox with 40 props this budget drew frames as fast as half of it did, in a fifth
  // fewer calls.
  static constexpr float kCallPixels = 32768.0f;

  // `drawValues` holds what the camera sets for this pass (matrices, screen size);
  // `pixelsPerUnit` how many target pixels a unit of the queue's space spans. Marks each
  // vertex with the unit it samples. Returns the number of draw calls made.
  int Draw(RenderQueue& queue, const PropertySheet& drawValues, float pixelsPerUnit = 1.0f);

 private:
  struct Group {
    uint32_t firstItem, lastItem;
    Rect bounds;  // around its items'
    uint32_t indexCount;
    float pixels;  // covered by its items' triangles
    bool slotted;  // may take items of other textures and blocks
    int slotCount;
    std::array<Texture*, kSlots> textures;
    std::array<const PropertySheet*, kSlots> blocks;
  };
  void MeasureItems(const RenderQueue& queue);
  bool Overlaps(const Group& group, const Rect& bounds) const;
  // The slot of `group` (whose first item has key `first`) that an item of `key` draws
  // with, taking a new one while the budget allows; -1 when the item cannot join.
  static int SlotFor(Group& group, const DrawKey& first, const DrawKey& key, bool takesSlots, float pixels);
  void BuildGroups(RenderQueue& queue, float pixelsPerUnit);
  bool Prepare(const Group& group, const DrawKey& key, const PropertySheet& drawValues);

  StreamBuffers buffers_;
  std::vector<uint32_t> sorted_;
  std::vector<Rect> bounds_;     // per item, of its vertices
  std::vector<float> areas_;     // per item, of its triangles
  std::vector<uint32_t> next_;   // per item, the next of its group
  std::vector<Group> groups_;
  PropertySheet slots_;  // the textures past the first and the per-slot values of a group of several
  std::vector<Vec4> perSlot_;
};

}  // namespace engine
