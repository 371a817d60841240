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

  // The material as assigned, shared with whoever else uses it.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy, made from the shared material on first use.
  Material* material();

  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void GetPropertyBlock(MaterialPropertyBlock& out) const;
  bool HasPropertyBlock() const { return block_.has_value(); }
  void ClearPropertyBlock() { block_.reset(); }

  // World-space bounds of what this renderer draws.
  virtual Bounds bounds() const = 0;
  // Appends this renderer's geometry to a camera's queue.
  virtual void Emit(RenderQueue& queue) = 0;

  bool isVisibleTo(int cullingMask) const;
  static const std::vector<Renderer*>& enabledRenderers();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Sorting, material and block of this renderer, for a piece at world depth z.
  DrawKey MakeKey(float z) const;

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  int sortingLayerID_ = 0;
  std::optional<PropertySheet> block_;
  int registryIndex_ = -1;
  uint64_t creation_ = 0;
};

}  // namespace engine
