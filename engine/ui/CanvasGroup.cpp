#include "engine/ui/CanvasGroup.h"

#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
// Calls fn for each enabled group from go upwards, until fn says stop or a group
// ignores its parents.
template <typename Fn>
void ForGroups(const GameObject* go, Fn&& fn) {
  for (const GameObject* o = go; o; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      auto* g = ComponentCast<CanvasGroup>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      if (!fn(*g) || g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject* go) {
  float a = 1.0f;
  ForGroups(go, [&](const CanvasGroup& g) {
    a *= Mathf::Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableFor(const GameObject* go) {
  bool on = true;
  ForGroups(go, [&](const CanvasGroup& g) { return on = g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* go) {
  bool on = true;
  ForGroups(go, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
  return on;
}

}  // namespace engine
