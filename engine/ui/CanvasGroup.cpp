#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
// The objects holding an enabled group, sorted, once for each such group. Every control
// asks its groups each frame, and most objects on the way up hold none: only the
// components of the objects found here are looked through.
std::vector<const GameObject*>& Holders() {
  static std::vector<const GameObject*> holders;
  return holders;
}

bool HoldsEnabledGroup(const std::vector<const GameObject*>& holders, const GameObject* go) {
  return std::binary_search(holders.begin(), holders.end(), go);
}

// Calls fn for each enabled group from go upwards, until fn says stop or a group
// ignores its parents.
template <typename Fn>
void ForGroups(const GameObject* go, Fn&& fn) {
  const auto& holders = Holders();
  if (holders.empty()) return;
  for (const GameObject* o = go; o; o = o->parentObject()) {
    if (!HoldsEnabledGroup(holders, o)) continue;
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

void CanvasGroup::OnEnable() {
  auto& holders = Holders();
  holders.insert(std::upper_bound(holders.begin(), holders.end(), gameObject()), gameObject());
}

void CanvasGroup::OnDisable() {
  auto& holders = Holders();
  auto it = std::lower_bound(holders.begin(), holders.end(), gameObject());
  if (it != holders.end() && *it == gameObject()) holders.erase(it);
}

}  // namespace engine
