#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"

namespace engine {

class Material;
class PropertySheet;
class Texture;

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Color color;  // float, so HDR tints survive to the shader
  float slot = 0.0f;  // the unit of its call's textures it samples, set by the batcher
};

// How one piece of geometry sorts and what it draws with. `texture` is the main texture
// (bound as _MainTex over the material's own); `block` a renderer's property block.
struct DrawKey {
  int sortingLayerValue = 0;
  int sortingOrder = 0;
  float depth = 0.0f;  // larger draws first (farther from the camera)
  Material* material = nullptr;
  Texture* texture = nullptr;
  const PropertySheet* block = nullptr;
};

struct DrawItem {
  DrawKey key;
  uint32_t sequence;  // submission order breaks remaining ties, so equal keys keep it
  uint32_t firstIndex;
  uint32_t indexCount;
};

// The geometry one camera draws this frame. Renderers (sprites, lines, particles) append
// triangles with a key; Sort orders them by sorting layer, order in layer, then depth.
class RenderQueue {
 public:
  void Clear();
  // Quad corners in sprite order: top-left, top-right, bottom-left, bottom-right.
  void AddQuad(const DrawKey& key, const SpriteVertex (&corners)[4]);
  // Triangles with indices local to `vertices`.
  void AddMesh(const DrawKey& key, std::span<const SpriteVertex> vertices, std::span<const uint32_t> indices);
  void Sort();
  // Names the texture unit that `item`'s vertices sample in a call of several textures.
  void SetSlot(const DrawItem& item, float slot);

  const std::vector<SpriteVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<DrawItem>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  void Push(const DrawKey& key, uint32_t firstIndex, uint32_t count);
  std::vector<SpriteVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<DrawItem> items_;
};

}  // namespace engine
