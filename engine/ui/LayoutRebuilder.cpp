#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy()) return;
  out.push_back(go);
  for (Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}

template <typename I, typename Fn>
void ForEnabled(GameObject* go, Fn&& fn) {
  for (auto& c : go->components())
    if (auto* i = ComponentCast<I>(c.get()); i && c->isActiveAndEnabled()) fn(*i);
}

// Children before parents: a parent's totals read its children's.
template <typename Fn>
void Gather(const std::vector<GameObject*>& nodes, Fn&& fn) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) ForEnabled<ILayoutElement>(*it, fn);
}

// Parents before children, and on one object its own size before its children's.
template <typename Fn>
void Place(const std::vector<GameObject*>& nodes, Fn&& fn) {
  for (GameObject* go : nodes) {
    ForEnabled<ILayoutController>(go, [&](ILayoutController& c) {
      if (c.controlsSelf()) fn(c);
    });
    ForEnabled<ILayoutController>(go, [&](ILayoutController& c) {
      if (!c.controlsSelf()) fn(c);
    });
  }
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root || !root->gameObject()) return;
  std::vector<GameObject*> nodes;
  Collect(root->gameObject(), nodes);
  Gather(nodes, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  Place(nodes, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  Gather(nodes, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  Place(nodes, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace engine
