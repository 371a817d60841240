#include "engine/ui/UiWalk.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// What a walk works out per object. The storage is kept between walks; a walk started
// from inside another one's fn makes its own.
struct Scratch {
  std::vector<int> orders;
  std::vector<Affine2> worlds;
  std::vector<Rect> rects;
  std::vector<char> placed;  // whether the object's placement is worked out
};

// visit(object's index, graphic, depth, order) for every enabled graphic.
template <typename Visit>
void Walk(Canvas* root, const UiTree& tree, Scratch& scratch, Visit&& visit) {
  const auto& nodes = tree.nodes();
  const auto& graphics = tree.graphics();
  scratch.orders.resize(nodes.size());
  int depth = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const UiTree::Node& node = nodes[i];
    // Each object's sorting order, from its parent's unless a nested canvas overrides it.
    int order = node.parent < 0 ? root->sortingOrder : scratch.orders[static_cast<size_t>(node.parent)];
    if (Canvas* c = node.canvas; c && c->isActiveAndEnabled() && c->overrideSorting) order = c->sortingOrder;
    scratch.orders[i] = order;
    for (uint32_t g = node.graphicBegin; g < node.graphicEnd; ++g)
      if (graphics[g]->isActiveAndEnabled()) visit(i, *graphics[g], depth++, order);
  }
}

template <typename Fn>
void WithScratch(Fn&& fn) {
  static Scratch spare;
  Scratch scratch;
  std::swap(scratch, spare);
  fn(scratch);
  std::swap(scratch, spare);
}

// Marks the objects holding a graphic that `wants` takes, and every parent of one: the only
// placements the walk reads. Children come after their parents, so a walk backwards reaches
// each object after all of its children.
void MarkPlaced(const UiTree& tree, const std::function<bool(const Graphic&)>& wants, std::vector<char>& placed) {
  const auto& nodes = tree.nodes();
  const auto& graphics = tree.graphics();
  placed.assign(nodes.size(), 0);
  for (size_t i = nodes.size(); i-- > 0;) {
    const UiTree::Node& node = nodes[i];
    for (uint32_t g = node.graphicBegin; g < node.graphicEnd && !placed[i]; ++g)
      placed[i] = graphics[g]->isActiveAndEnabled() && wants(*graphics[g]);
    if (placed[i] && node.parent >= 0) placed[static_cast<size_t>(node.parent)] = 1;
  }
}
}  // namespace

void UiWalk::ForEachGraphic(Canvas* root, const std::function<void(Graphic&, int, int)>& fn) {
  if (!root || !root->isActiveAndEnabled()) return;
  WithScratch([&](Scratch& scratch) {
    Walk(root, root->tree(), scratch, [&](size_t, Graphic& g, int depth, int order) { fn(g, depth, order); });
  });
}

void UiWalk::ForEachPlacedGraphic(Canvas* root, const std::function<bool(const Graphic&)>& wants,
                                  const std::function<void(Graphic&, int, int, const Placement&)>& fn) {
  if (!root || !root->isActiveAndEnabled()) return;
  WithScratch([&](Scratch& scratch) {
    const UiTree& tree = root->tree();
    const auto& nodes = tree.nodes();
    MarkPlaced(tree, wants, scratch.placed);
    scratch.worlds.resize(nodes.size());
    scratch.rects.resize(nodes.size());
    // The placements, parents first: the same products and rectangles that localToWorld and
    // rect() build by walking up from each object. A pointer's hit test wants only a part
    // of the graphics, and the rest of the tree is not worked out.
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (!scratch.placed[i]) continue;
      const UiTree::Node& node = nodes[i];
      Transform* t = node.gameObject->transform();
      if (node.parent < 0) {
        scratch.worlds[i] = t->localToWorld();
        if (node.rectTransform) scratch.rects[i] = node.rectTransform->rect();
        continue;
      }
      auto p = static_cast<size_t>(node.parent);
      scratch.worlds[i] = scratch.worlds[p] * t->localMatrix();
      Rect parentRect = nodes[p].rectTransform ? scratch.rects[p] : Rect{};
      if (node.rectTransform) scratch.rects[i] = node.rectTransform->rectIn(parentRect);
    }
    Walk(root, tree, scratch, [&](size_t i, Graphic& g, int depth, int order) {
      if (!scratch.placed[i] || !wants(g)) return;
      Placement at{scratch.worlds[i], nodes[i].rectTransform ? &scratch.rects[i] : nullptr};
      fn(g, depth, order, at);
    });
  });
}

}  // namespace engine
