/*
 * Switches a value on a left click and keeps it in step with an optional group. Set is the central
 * path: it may refuse, then stores the state, shows the graphic, tells the group and fires the
 * event. Group membership follows enabling and disabling.
 */
#include "engine/ui/Toggle.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = g;
  if (g && isActiveAndEnabled()) g->RegisterToggle(this);
  // Joining a group with one already on: the group keeps that one.
  if (g && isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(this, true);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.get();
  // Without allowSwitchOff, the last toggle that is on in a group cannot be turned off.
  if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff && !g->AnyOtherOn(this)) return;
  isOn_ = on;
  ShowGraphic();
  // The state is stored before this call, and the group hears of it before the toggle's own
  // listeners do.
  if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

}  // namespace engine
