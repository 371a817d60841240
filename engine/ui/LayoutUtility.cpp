/*
 * Works out the minimum, preferred or flexible size an object asks for on one axis. The public
 * forms, by rectangle or by elements gathered beforehand, share the same templates: ElementsOf
 * turns either source into a visitor, and Merge folds the visited elements into one number. The
 * two forms agree as long as the gathered list matches the object's components.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// each(visit) calls visit(component, element) for every layout element of one object.
template <typename Each, typename Get>
float Merge(Each&& each, Get get, float fallback) {
  float value = fallback;
  int priority = -1000000;
  each([&](Component* c, ILayoutElement& e) {
    // Asked at each merge, since a list gathered beforehand may hold components that are switched
    // off.
    if (!c->isActiveAndEnabled()) return;
    float v = get(e);
    if (v < 0) return;
    int p = e.layoutPriority();
    // A higher priority replaces the value even when its own is smaller: 50 at priority 0, then 20
    // at priority 1, gives 20; a further 30 at priority 1 gives 30.
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority) {
      value = std::max(value, v);
    }
  });
  return value;
}

// A null rectangle visits nothing, so Merge returns its fallback.
auto ElementsOf(const RectTransform* rect) {
  return [rect](auto&& visit) {
    if (!rect) return;
    for (auto& c : rect->gameObject()->components())
      if (auto* e = ComponentCast<ILayoutElement>(c.get())) visit(c.get(), *e);
  };
}

// The span is captured by value, but the pairs it views must outlive the visit.
auto ElementsOf(LayoutElements elements) {
  return [elements](auto&& visit) {
    for (const auto& [c, e] : elements) visit(c, *e);
  };
}

template <typename Source>
float MinSize(Source source, int axis) {
  return axis == 0 ? Merge(ElementsOf(source), [](ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                   : Merge(ElementsOf(source), [](ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

template <typename Source>
float PreferredSize(Source source, int axis) {
  float pref = axis == 0 ? Merge(ElementsOf(source), [](ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                         : Merge(ElementsOf(source), [](ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
  // Minimum and preferred size may come from different components: preferred 30 with minimum 50
  // gives 50.
  return std::max(pref, MinSize(source, axis));
}

template <typename Source>
float FlexibleSize(Source source, int axis) {
  return axis == 0 ? Merge(ElementsOf(source), [](ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                   : Merge(ElementsOf(source), [](ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) { return MinSize(rect, axis); }
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) { return PreferredSize(rect, axis); }
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) { return FlexibleSize(rect, axis); }
float LayoutUtility::GetMinSize(LayoutElements elements, int axis) { return MinSize(elements, axis); }
float LayoutUtility::GetPreferredSize(LayoutElements elements, int axis) { return PreferredSize(elements, axis); }
float LayoutUtility::GetFlexibleSize(LayoutElements elements, int axis) { return FlexibleSize(elements, axis); }

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  // Null counts as ignoring layout; otherwise one active ignorer that says yes is enough.
  if (!rect) return true;
  for (auto& c : rect->gameObject()->components())
    if (auto* i = ComponentCast<ILayoutIgnorer>(c.get()); i && c->isActiveAndEnabled() && i->ignoreLayout())
      return true;
  return false;
}

}  // namespace engine
