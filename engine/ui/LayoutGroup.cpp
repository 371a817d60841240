/*
 * Collects the children a layout group places and turns positions measured from the top-left
 * corner into anchored positions. CalculateLayoutInputHorizontal refreshes the kept child list and
 * filters it into the lists behind rectChildren() and childElements(), so it has to run before
 * those are read. Totals go in through SetLayoutInputForAxis, and children are placed through
 * SetChildAlongAxis.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return GetComponent<RectTransform>(); }

void LayoutGroup::KeepChildren() {
  uint64_t version = transform()->hierarchyVersion();
  // The kept flag tells a list not yet filled from one filled at version 0.
  if (kept_.kept && kept_.version == version) return;
  kept_.children.clear();
  kept_.ignorers.clear();
  kept_.elements.clear();
  for (Transform* t : transform()->children()) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) continue;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) continue;
    // Each child holds half-open index ranges into the two shared vectors; indices stay good while
    // the vectors grow, where pointers would not. With 3 elements already kept and 2 on this
    // child, its range is 3 to 5.
    KeptChildren::Child child{rt, static_cast<uint32_t>(kept_.ignorers.size()), 0,
                              static_cast<uint32_t>(kept_.elements.size()), 0};
    for (const auto& c : go->components()) {
      if (auto* i = ComponentCast<ILayoutIgnorer>(c.get())) kept_.ignorers.emplace_back(c.get(), i);
      if (auto* e = ComponentCast<ILayoutElement>(c.get())) kept_.elements.emplace_back(c.get(), e);
    }
    child.ignorersEnd = static_cast<uint32_t>(kept_.ignorers.size());
    child.elementsEnd = static_cast<uint32_t>(kept_.elements.size());
    kept_.children.push_back(child);
  }
  kept_.version = version;
  kept_.kept = true;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  KeepChildren();
  children_.clear();
  childElements_.clear();
  // Whether a child is left out is asked anew each time: the switches are plain fields.
  for (const KeptChildren::Child& child : kept_.children) {
    bool ignored = false;
    for (uint32_t i = child.ignorersBegin; i < child.ignorersEnd && !ignored; ++i)
      ignored = kept_.ignorers[i].first->isActiveAndEnabled() && kept_.ignorers[i].second->ignoreLayout();
    if (ignored) continue;
    children_.push_back(child.rect);
    // The spans point into kept_.elements and last only until KeepChildren refills it, so they are
    // cut anew on each call.
    childElements_.push_back(
        LayoutElements(kept_.elements).subspan(child.elementsBegin, child.elementsEnd - child.elementsBegin));
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totals_[axis][0] = min;
  totals_[axis][1] = preferred;
  totals_[axis][2] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionY(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  Rect r = rectTransform()->rect();
  float available = axis == 0 ? r.width : r.height;
  // The surplus may be negative: content 120 wide in a width of 100 without padding, at alignment
  // fraction 0.5, starts at -10 and overflows both sides alike.
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  float size = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
  SetChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::SetChildSizeAlongAxis(RectTransform* child, int axis, float size) {
  // Joined anchors span nothing of the parent, so sizeDelta is then the size itself.
  if (child->anchorMin() != Vec2{0, 1} || child->anchorMax() != Vec2{0, 1}) child->SetAnchors({0, 1}, {0, 1});
  Vec2 sd = child->sizeDelta();
  (axis == 0 ? sd.x : sd.y) = size;
  // The setter refreshes the rectangles below the child too, so an unchanged size is not written.
  if (sd != child->sizeDelta()) child->SetSizeDelta(sd);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  SetChildSizeAlongAxis(child, axis, size);
  Vec2 ap = child->anchoredPosition();
  Vec2 pivot = child->pivot();
  // pos runs from the group's left or top edge to the child's near edge, and y is negated because
  // it grows upwards. With pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
  if (axis == 0) ap.x = pos + size * pivot.x;
  else ap.y = -pos - size * (1.0f - pivot.y);
  if (ap != child->anchoredPosition()) child->SetAnchoredPosition(ap);
}

}  // namespace engine
