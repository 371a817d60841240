#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <typename Get>
float Merge(const RectTransform* rect, Get get, float fallback) {
  if (!rect) return fallback;
  float value = fallback;
  int priority = -1000000;
  for (auto& c : rect->gameObject()->components()) {
    auto* e = ComponentCast<ILayoutElement>(c.get());
    if (!e || !c->isActiveAndEnabled()) continue;
    float v = get(*e);
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority) {
      value = std::max(value, v);
    }
  }
  return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return axis == 0 ? Merge(rect, [](ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                   : Merge(rect, [](ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  float pref = axis == 0 ? Merge(rect, [](ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                         : Merge(rect, [](ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
  return std::max(pref, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return axis == 0 ? Merge(rect, [](ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                   : Merge(rect, [](ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  if (!rect) return true;
  for (auto& c : rect->gameObject()->components())
    if (auto* i = ComponentCast<ILayoutIgnorer>(c.get()); i && c->isActiveAndEnabled() && i->ignoreLayout())
      return true;
  return false;
}

}  // namespace engine
