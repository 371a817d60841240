#pragma once
#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Calls its click listeners, in the order they were added, when a press is released
// over it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Button";
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // Clicks as the pointer would.
  void Press();
};

}  // namespace engine
