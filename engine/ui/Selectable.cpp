/*
 * Keeps the pointer and selection flags of a control and derives one visual state from them, which
 * UpdateTint writes to the target graphic. Selecting goes through the event system, while the
 * selected flag changes only in OnSelect, OnDeselect and OnDisable.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // The event system is cleared only if it still points at this object, so a selection that has
  // moved elsewhere survives.
  if (!on && selected_)
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  UpdateTint();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableFor(gameObject()); }

SelectionState Selectable::currentSelectionState() const {
  // The order sets the precedence. A press also selects the control, so Pressed has to be tested
  // before Selected or it would be hidden by it.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.get();
  if (!g || transition != SelectableTransition::ColorTint) return;
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    case SelectionState::Normal: break;
  }
  g->tint = c * colors.colorMultiplier;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  Select();
  UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateTint();
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnSelect() {
  selected_ = true;
  UpdateTint();
}

void Selectable::OnDeselect() {
  selected_ = false;
  UpdateTint();
}

void Selectable::OnEnable() {
  // An assigned graphic wins; otherwise the one on this object is used.
  if (!targetGraphic.get()) targetGraphic = GetComponent<Graphic>();
  UpdateTint();
}

void Selectable::OnDisable() {
  // Clears the pointer flags so the control does not come back highlighted or pressed when enabled
  // again.
  pointerInside_ = pointerDown_ = false;
  if (selected_)
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  // Cleared here as well, since there may be no event system or it may already hold another
  // object.
  selected_ = false;
  if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
}

}  // namespace engine
