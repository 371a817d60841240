#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Material;

// What every drawn component shares: sorting, material and property block. Enabled
// renderers on active objects register themselves; cameras ask each for its geometry.
class Renderer : public Behaviour {
 public:
  Renderer();
  Renderer(const Renderer& other);
  Renderer& operator=(const Renderer& other);
  ~Renderer() override;

  int sortingOrder = 0;

  int sortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const;
  void SetSortingLayerName(const std::string& name);

  // The first material as assigned, shared with whoever else uses it.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Every material slot. A plain renderer draws its geometry once per entry, in order (a
  // renderer clipped by several mask materials is drawn once with each); a renderer whose
  // slots are parts of one drawing (see DrawsOncePerMaterial) picks them itself.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of the first material, made from the shared one on first use.
  Material* material();

  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void GetPropertyBlock(MaterialPropertyBlock& out) const;
  bool HasPropertyBlock() const { return block_.has_value(); }
  void ClearPropertyBlock() { block_.reset(); }

  // World-space bounds of what this renderer draws.
  virtual Bounds bounds() const = 0;
  // Appends this renderer's geometry to a camera's queue, for the material of the
  // current pass (MakeKey, currentMaterial).
  virtual void Emit(RenderQueue& queue) = 0;
  // What a camera calls: Emit once per material, or once when the slots are parts.
  void EmitAllPasses(RenderQueue& queue);

  bool isVisibleTo(int cullingMask) const;
  static const std::vector<Renderer*>& enabledRenderers();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Sorting, material and block of this renderer, for a piece at world depth z: the
  // material of the current pass, or of the given slot (null past the last one).
  DrawKey MakeKey(float z) const;
  DrawKey MakeKey(float z, size_t slot) const;
  const std::shared_ptr<Material>& currentMaterial() const;
  // False for a renderer whose slots each draw a different part of it (fill and edge).
  virtual bool DrawsOncePerMaterial() const { return true; }

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  size_t pass_ = 0;
  bool ownsMaterial_ = false;
  int sortingLayerID_ = 0;
  std::optional<PropertySheet> block_;
  int registryIndex_ = -1;
  uint64_t creation_ = 0;
};

}  // namespace engine
