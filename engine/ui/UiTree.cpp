/*
 * Flattens the active objects under a root into lists that can be read without walking the
 * hierarchy. Update compares the root and its hierarchyVersion with those of the last gathering
 * and calls Rebuild when they differ. Rebuild empties the lists and refills them through the
 * recursive Collect.
 */
#include "engine/ui/UiTree.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool UiTree::IsCurrentFor(const GameObject* root) const {
  return built_ && root == root_ && root && version_ == root->transform()->hierarchyVersion();
}

void UiTree::Update(GameObject* root) {
  if (!IsCurrentFor(root)) Rebuild(root);
}

void UiTree::Rebuild(GameObject* root) {
  nodes_.clear();
  layout_.clear();
  graphics_.clear();
  root_ = root;
  // A null root leaves empty lists that do not count as current.
  built_ = root != nullptr;
  if (!root) return;
  version_ = root->transform()->hierarchyVersion();
  Collect(root, -1);
}

void UiTree::Collect(GameObject* go, int parent) {
  if (!go->activeInHierarchy()) return;
  Node node{go, parent, parent >= 0 ? go->GetComponent<Canvas>() : nullptr, go->GetComponent<RectTransform>(), 0, 0, 0, 0};
  node.layoutBegin = static_cast<uint32_t>(layout_.size());
  node.graphicBegin = static_cast<uint32_t>(graphics_.size());
  for (const auto& c : go->components()) {
    auto* element = ComponentCast<ILayoutElement>(c.get());
    auto* controller = ComponentCast<ILayoutController>(c.get());
    if (element || controller) layout_.push_back({c.get(), element, controller});
    if (auto* g = ComponentCast<Graphic>(c.get())) graphics_.push_back(g);
  }
  // Closed before the children add theirs, so the range covers this object alone: two parts after
  // five give 5 to 7, end excluded.
  node.layoutEnd = static_cast<uint32_t>(layout_.size());
  node.graphicEnd = static_cast<uint32_t>(graphics_.size());
  int index = static_cast<int>(nodes_.size());
  // Pushed before its children, so a parent's index is lower than theirs.
  nodes_.push_back(node);
  for (Transform* child : go->transform()->children()) Collect(child->gameObject(), index);
}

}  // namespace engine
