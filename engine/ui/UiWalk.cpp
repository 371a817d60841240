#include "engine/ui/UiWalk.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
void Walk(GameObject* go, int order, int& depth, const std::function<void(Graphic&, int, int)>& fn, bool isRoot) {
  if (!go->activeInHierarchy()) return;
  if (!isRoot)
    if (auto* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->overrideSorting) order = c->sortingOrder;
  // Walked for every pointer cast and every drawn frame: the components are read in place
  // rather than gathered into a list.
  for (const auto& c : go->components())
    if (auto* g = ComponentCast<Graphic>(c.get()); g && g->isActiveAndEnabled()) fn(*g, depth++, order);
  for (Transform* child : go->transform()->children()) Walk(child->gameObject(), order, depth, fn, false);
}
}  // namespace

void UiWalk::ForEachGraphic(Canvas* root, const std::function<void(Graphic&, int, int)>& fn) {
  if (!root || !root->isActiveAndEnabled()) return;
  int depth = 0;
  Walk(root->gameObject(), root->sortingOrder, depth, fn, true);
}

}  // namespace engine
