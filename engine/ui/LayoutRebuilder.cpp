#include "engine/ui/LayoutRebuilder.h"

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {
// Children before parents: a parent's totals read its children's.
template <typename Fn>
void Gather(const UiTree& tree, Fn&& fn) {
  const auto& nodes = tree.nodes();
  const auto& parts = tree.layoutParts();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    for (uint32_t i = it->layoutBegin; i < it->layoutEnd; ++i)
      if (parts[i].element && parts[i].component->isActiveAndEnabled()) fn(*parts[i].element);
}

// Parents before children, and on one object its own size before its children's.
template <typename Fn>
void Place(const UiTree& tree, Fn&& fn) {
  const auto& parts = tree.layoutParts();
  for (const UiTree::Node& node : tree.nodes())
    for (bool self : {true, false})
      for (uint32_t i = node.layoutBegin; i < node.layoutEnd; ++i) {
        ILayoutController* c = parts[i].controller;
        if (c && parts[i].component->isActiveAndEnabled() && c->controlsSelf() == self) fn(*c);
      }
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root || !root->gameObject()) return;
  UiTree tree;
  Rebuild(tree, root->gameObject());
}

void LayoutRebuilder::Rebuild(UiTree& tree, GameObject* root) {
  // Each pass starts from the tree as it stands: a component that reshaped it during the
  // last pass is not walked over objects that have gone.
  tree.Update(root);
  Gather(tree, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  tree.Update(root);
  Place(tree, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  tree.Update(root);
  Gather(tree, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  tree.Update(root);
  Place(tree, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace engine
