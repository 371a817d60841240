/*
 * Holds a set of toggles to one on at a time. NotifyToggleOn puts out the others when one goes on,
 * and EnsureValidState settles the set at start. References that have gone null are skipped when
 * read and erased later.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return r.get() == t || r.get() == nullptr; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Loops over a copy: an onValueChanged listener may register or unregister toggles, which would
  // invalidate iterators into toggles_.
  auto toggles = toggles_;
  for (auto& r : toggles) {
    Toggle* t = r.get();
    if (!t || t == on || !t->isOn()) continue;
    // Straight to the field: the group switching a toggle off is always allowed.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged(false);
  }
}

bool ToggleGroup::AnyOtherOn(const Toggle* t) const {
  return std::any_of(toggles_.begin(), toggles_.end(), [t](const Ref<Toggle>& r) {
    return r.get() && r.get() != t && r.get()->isOn();
  });
}

// Null leaves out no toggle, so this asks about the whole group.
bool ToggleGroup::AnyTogglesOn() const { return AnyOtherOn(nullptr); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r.get() && r.get()->isOn()) out.push_back(r.get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool old = allowSwitchOff;
  // Lifted for the loop so the group's own rule does not keep the last toggle on, then put back.
  allowSwitchOff = true;
  auto toggles = toggles_;
  for (auto& r : toggles)
    if (Toggle* t = r.get()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  // Must come first: front() below is dereferenced without a null check.
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return r.get() == nullptr; });
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front().get()->SetIsOn(true);
  // More than one on (set up before joining): keep the first.
  auto on = ActiveToggles();
  // With B and C on, registered in that order, C goes off and its listeners are told.
  if (on.size() > 1) NotifyToggleOn(on.front(), true);
}

}  // namespace engine
