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

// The interface's triangles of one pass, drawn in their order in as few calls as that
// order allows. Graphics with the default material share a call while their run needs
// no more than kSlots textures and keeps one clipping rectangle: each texture of the run
// is bound on a unit of its own and every vertex names its unit, so the picture is the
// one a call per texture would draw. Graphics with a material of their own draw one call
// per run of that material and texture. Its buffers keep their storage from frame to
// frame.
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
  // `viewport` is where the camera draws, in target pixels; returns the calls made.
  int Draw(const PropertySheet& values, Rect viewport);

 private:
  struct Item {
    std::shared_ptr<Texture> texture;
    Material* material;
    std::optional<Rect> clip;
    int order;
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
  };
  struct Run {
    Material* material;
    std::optional<Rect> clip;
    std::array<const std::shared_ptr<Texture>*, kSlots> textures;
    int textureCount;
    uint32_t firstIndex, indexCount;
  };
  // The slot `item` takes in `run`, or -1 when it cannot join it.
  int SlotIn(Run& run, const Item& item) const;
  void BuildRuns();
  void DrawRun(const Run& run, const PropertySheet& values, Rect viewport);

  std::vector<Item> items_;
  std::vector<UiBatchVertex> vertices_;
  std::vector<uint32_t> indices_, sorted_;
  std::vector<Run> runs_;
  PropertySheet slots_;
  std::shared_ptr<Material> batchMaterial_;
  StreamBuffers buffers_;
};

}  // namespace engine
