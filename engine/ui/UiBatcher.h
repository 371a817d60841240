#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec3.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/StreamBuffers.h"
#include "engine/ui/UiMesh.h"

namespace engine {

struct Affine2;
class Material;
class Texture;

struct UiBatchVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
  float slot;  // the unit of the batch's textures this vertex samples
};

// The interface's triangles of one pass, drawn as their order draws them in as few calls
// as filling their pixels allows. Graphics with the default material share a call while
// their run needs no more than kSlots textures and keeps one clipping rectangle: each
// texture of the run is bound on a unit of its own and every vertex names its unit, so
// the picture is the one a call per texture would draw. A run samples as many units as
// it holds textures, and a software renderer pays every one of them at every pixel of
// the run, so a texture joins a run only while the extra sampling stays under what a
// call costs. A default-look graphic may join an earlier run when it shares no pixel with
// anything drawn between: pixels apart do not depend on each other's order. Graphics
// with a material of their own draw one call per run of that material and texture, in
// their place. Its buffers keep their storage from frame to frame.
class UiBatcher {
 public:
  static constexpr int kSlots = 8;

  void Clear();
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  // A graphic's piece placed by `localToWorld` at depth `z`; `material` null for the
  // default look; `order` as UiWalk counts it.
  void Add(const UiPiece& piece, const Affine2& localToWorld, float z, Material* material,
           const std::optional<Rect>& clip, int order);
  // Puts the pieces added since `first` in their order, equal orders as they came.
  void SortFrom(size_t first);
  // `viewport` is where the camera draws, in target pixels, and `pixelsPerUnit` how many
  // of them a unit of the pieces' space spans; returns the calls made.
  int Draw(const PropertySheet& values, Rect viewport, float pixelsPerUnit = 1.0f);
  // Pixels that sampling one more texture may add to a run instead of a call of its own.
  static constexpr float kCallPixels = 16384.0f;

 private:
  struct Item {
    std::shared_ptr<Texture> texture;
    Material* material;
    std::optional<Rect> clip;
    int order;
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    Rect bounds;    // of its vertices
    uint32_t next;  // the next item of its group
  };
  // Items drawn together with one texture, in their order.
  struct Group {
    Material* material;
    const std::optional<Rect>* clip;
    const std::shared_ptr<Texture>* texture;
    Rect bounds;   // around its items'
    float pixels;  // covered by its items' bounds
    uint32_t indexCount;
    uint32_t firstItem, lastItem;
  };
  // Neighbouring groups drawn in one call.
  struct Run {
    Material* material;
    const std::optional<Rect>* clip;
    std::array<const std::shared_ptr<Texture>*, kSlots> textures;
    int textureCount;
    uint32_t firstIndex, indexCount;
    float pixels;
    uint32_t firstGroup, lastGroup;
  };
  bool Overlaps(const Group& group, const Item& item) const;
  void BuildGroups(float pixelsPerUnit);
  // True when `group` can share `run`'s call, whose textures then include its own.
  bool Joins(Run& run, const Group& group) const;
  static int SlotOf(const Run& run, const Group& group);
  void BuildRuns(float pixelsPerUnit);
  void DrawRun(const Run& run, const PropertySheet& values, Rect viewport);

  std::vector<Item> items_;
  std::vector<UiBatchVertex> vertices_;
  std::vector<uint32_t> indices_, sorted_;
  std::vector<Group> groups_;
  std::vector<Run> runs_;
  PropertySheet slots_;
  // The batch shader's variants by the textures a run holds, from one to kSlots.
  std::array<std::shared_ptr<Material>, kSlots> batchMaterials_;
  StreamBuffers buffers_;
};

}  // namespace engine
