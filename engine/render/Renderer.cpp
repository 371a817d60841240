#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
// Renderers are handed out in creation order, so pieces with equal sorting keys keep a
// stable order across frames however renderers come and go.
bool gRegistryDirty = false;
uint64_t gNextCreation = 0;
}  // namespace

Renderer::Renderer() : creation_(++gNextCreation) {}

// A copy shares the original's material; it makes its own instance only when asked.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      sortingOrder(other.sortingOrder),
      material_(other.material_),
      sortingLayerID_(other.sortingLayerID_),
      block_(other.block_),
      creation_(++gNextCreation) {}

Renderer& Renderer::operator=(const Renderer& other) {
  Behaviour::operator=(other);
  sortingOrder = other.sortingOrder;
  material_ = other.material_;
  ownsMaterial_ = false;
  sortingLayerID_ = other.sortingLayerID_;
  block_ = other.block_;
  return *this;
}

Renderer::~Renderer() { OnDisable(); }

void Renderer::SetSortingLayerID(int id) {
  sortingLayerID_ = SortingLayer::IsValid(id) ? id : 0;
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
void Renderer::SetSortingLayerName(const std::string& n) { sortingLayerID_ = SortingLayer::NameToID(n); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

Material* Renderer::material() {
  if (!material_) return nullptr;
  if (!ownsMaterial_) {
    auto own = std::make_shared<Material>(*material_);
    own->name = material_->name + " (Instance)";
    material_ = std::move(own);
    ownsMaterial_ = true;
  }
  return material_.get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  if (block.isEmpty()) block_.reset();
  else block_ = block.sheet();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
  out.Clear();
  if (block_) out.sheet() = *block_;
}

bool Renderer::isVisibleTo(int cullingMask) const {
  GameObject* go = gameObject();
  return go && (cullingMask & (1 << go->layer())) != 0 && material_;
}

const std::vector<Renderer*>& Renderer::enabledRenderers() {
  auto& all = Registry();
  if (gRegistryDirty) {
    std::sort(all.begin(), all.end(), [](Renderer* a, Renderer* b) { return a->creation_ < b->creation_; });
    for (size_t i = 0; i < all.size(); ++i) all[i]->registryIndex_ = static_cast<int>(i);
    gRegistryDirty = false;
  }
  return all;
}

void Renderer::OnEnable() {
  if (registryIndex_ >= 0) return;
  registryIndex_ = static_cast<int>(Registry().size());
  Registry().push_back(this);
  gRegistryDirty = true;
}

void Renderer::OnDisable() {
  if (registryIndex_ < 0) return;
  auto& all = Registry();
  all[registryIndex_] = all.back();
  all[registryIndex_]->registryIndex_ = registryIndex_;
  all.pop_back();
  registryIndex_ = -1;
  gRegistryDirty = true;
}

DrawKey Renderer::MakeKey(float z) const {
  DrawKey key;
  key.sortingLayerValue = SortingLayer::GetLayerValueFromID(sortingLayerID_);
  key.sortingOrder = sortingOrder;
  key.depth = z;
  key.material = material_.get();
  key.block = block_ ? &*block_ : nullptr;
  return key;
}

}  // namespace engine
