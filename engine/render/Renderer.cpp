/*
 * Keeps what a drawn component needs besides its geometry, and the list of enabled renderers.
 * OnEnable and OnDisable edit that list, and enabledRenderers puts it back in creation order after
 * a change. EmitAllPasses sets pass_ and calls the subclass's Emit, which can build its draw keys
 * with MakeKey from the sorting fields, a material slot and the property block. Materials stay
 * shared until material() makes a private copy.
 */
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
      materials_(other.materials_),
      sortingLayerID_(other.sortingLayerID_),
      block_(other.block_),
      creation_(++gNextCreation) {}

// creation_ and registryIndex_ stay as they are: they describe this object's own place in the
// registry.
Renderer& Renderer::operator=(const Renderer& other) {
  Behaviour::operator=(other);
  sortingOrder = other.sortingOrder;
  materials_ = other.materials_;
  ownsMaterial_ = false;
  sortingLayerID_ = other.sortingLayerID_;
  block_ = other.block_;
  return *this;
}

// The registry holds plain pointers, so a renderer must leave it before it dies; one already
// disabled returns at once.
Renderer::~Renderer() { OnDisable(); }

void Renderer::SetSortingLayerID(int id) {
  sortingLayerID_ = SortingLayer::IsValid(id) ? id : 0;
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
void Renderer::SetSortingLayerName(const std::string& n) { sortingLayerID_ = SortingLayer::NameToID(n); }

namespace {
// A lasting null to refer to, since the getters return references even when the slot does not
// exist.
const std::shared_ptr<Material>& NoMaterial() {
  static const std::shared_ptr<Material> none;
  return none;
}
}  // namespace

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
  return materials_.empty() ? NoMaterial() : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  materials_.assign(1, std::move(material));
  ownsMaterial_ = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  ownsMaterial_ = false;
}

// Copies the first slot only, and once; assigning shared materials resets ownsMaterial_, so the
// next call copies again. Null when the first slot is empty.
Material* Renderer::material() {
  if (!sharedMaterial()) return nullptr;
  if (!ownsMaterial_) {
    auto own = std::make_shared<Material>(*materials_.front());
    own->name = materials_.front()->name + " (Instance)";
    materials_.front() = std::move(own);
    ownsMaterial_ = true;
  }
  return materials_.front().get();
}

void Renderer::EmitAllPasses(RenderQueue& queue) {
  if (!DrawsOncePerMaterial()) {
    pass_ = 0;
    Emit(queue);
    return;
  }
  for (pass_ = 0; pass_ < materials_.size(); ++pass_)
    if (materials_[pass_]) Emit(queue);
  // Back to the first slot, so MakeKey(z) and currentMaterial do not read past the end outside a
  // pass.
  pass_ = 0;
}

const std::shared_ptr<Material>& Renderer::currentMaterial() const {
  return pass_ < materials_.size() ? materials_[pass_] : NoMaterial();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  if (block.isEmpty()) block_.reset();
  else block_ = block.sheet();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
  out.Clear();
  if (block_) out.sheet() = *block_;
}

// A renderer on layer 5 needs the bit worth 32 in the mask.
bool Renderer::isVisibleTo(int cullingMask) const {
  GameObject* go = gameObject();
  return go && (cullingMask & (1 << go->layer())) != 0 &&
         std::any_of(materials_.begin(), materials_.end(), [](const auto& m) { return m != nullptr; });
}

const std::vector<Renderer*>& Renderer::enabledRenderers() {
  auto& all = Registry();
  if (gRegistryDirty) {
    std::sort(all.begin(), all.end(), [](Renderer* a, Renderer* b) { return a->creation_ < b->creation_; });
    // OnDisable finds its entry by registryIndex_, so the indices must be rewritten after a sort.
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
  // The last entry fills the gap: removing A from A, B, C leaves C, B. registryIndex_ becomes -1
  // only afterwards, because when this renderer is itself the last entry the next line writes to
  // it.
  all[registryIndex_] = all.back();
  all[registryIndex_]->registryIndex_ = registryIndex_;
  all.pop_back();
  registryIndex_ = -1;
  gRegistryDirty = true;
}

DrawKey Renderer::MakeKey(float z) const { return MakeKey(z, pass_); }

DrawKey Renderer::MakeKey(float z, size_t slot) const {
  DrawKey key;
  key.sortingLayerValue = SortingLayer::GetLayerValueFromID(sortingLayerID_);
  key.sortingOrder = sortingOrder;
  key.depth = z;
  key.material = slot < materials_.size() ? materials_[slot].get() : nullptr;
  // Points into this renderer, so the key is good only while block_ stays unchanged.
  key.block = block_ ? &*block_ : nullptr;
  return key;
}

}  // namespace engine
