#include "engine/ui/UiWalk.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void UiWalk::ForEachGraphic(Canvas* root, const std::function<void(Graphic&, int, int)>& fn) {
  if (!root || !root->isActiveAndEnabled()) return;
  const UiTree& tree = root->tree();
  const auto& nodes = tree.nodes();
  const auto& graphics = tree.graphics();
  // Each object's sorting order, from its parent's unless a nested canvas overrides it.
  // The storage is kept between walks; a walk started from inside fn makes its own.
  static std::vector<int> spare;
  std::vector<int> orders;
  orders.swap(spare);
  orders.resize(nodes.size());
  int depth = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const UiTree::Node& node = nodes[i];
    int order = node.parent < 0 ? root->sortingOrder : orders[static_cast<size_t>(node.parent)];
    if (Canvas* c = node.canvas; c && c->isActiveAndEnabled() && c->overrideSorting) order = c->sortingOrder;
    orders[i] = order;
    for (uint32_t g = node.graphicBegin; g < node.graphicEnd; ++g)
      if (graphics[g]->isActiveAndEnabled()) fn(*graphics[g], depth++, order);
  }
  orders.clear();
  spare.swap(orders);
}

}  // namespace engine
