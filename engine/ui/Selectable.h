/*
 * Declares the shared base of interactive controls, with its visual states, their colours and the
 * flags behind them. Event handlers change the flags, currentSelectionState reduces them to one
 * state, and the tint follows from that state. Derived controls that override a handler or
 * OnEnable call the base version first to keep this working.
 */
#pragma once
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Multiplies whichever state colour was chosen, after the choice.
  float colorMultiplier = 1.0f;
};

// Base of the controls: an interactable switch (also gated by canvas groups above),
// the state the pointer puts it in and the tint that state gives its target graphic.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  // May be null; OnEnable then looks for a graphic on the same object, and without one no tint is
  // applied.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The switch and every canvas group above agree.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  RectTransform* rectTransform() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Select();

  void OnEnable() override;
  void OnDisable() override;
  // Repeats the tint on each update, so a change in a canvas group or in the public colours shows
  // without a call to this control.
  void Update() override { UpdateTint(); }

 protected:
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return selected_; }
  void UpdateTint();

 private:
  // Only the control's own switch; IsInteractable adds the canvas groups.
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace engine
