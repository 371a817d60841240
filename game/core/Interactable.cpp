/*
 * Runs the bound event and, for items with a state, flips the activated flag. TurnToggle switches
 * a repeat on or off: switching on interacts at once, then starts a coroutine that interacts again
 * after each cooldown until the mode is switched off or the component is disabled.
 */
#include "game/core/Interactable.h"

#include "engine/object/GameObject.h"

namespace game {

// A new setting must be added both here and in the assignment below, or copies lose it.
Interactable::Interactable(const Interactable& other)
    : engine::Behaviour(other),
      hasActivationState(other.hasActivationState),
      canBeToggle(other.canBeToggle),
      toggleCooldown(other.toggleCooldown),
      isActivated(other.isActivated),
      isActivatedByWire(other.isActivatedByWire),
      onInteract(other.onInteract) {}

Interactable& Interactable::operator=(const Interactable& other) {
  engine::Behaviour::operator=(other);
  hasActivationState = other.hasActivationState;
  canBeToggle = other.canBeToggle;
  toggleCooldown = other.toggleCooldown;
  isActivated = other.isActivated;
  isActivatedByWire = other.isActivatedByWire;
  onInteract = other.onInteract;
  return *this;
}

void Interactable::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &Interactable::Interact);
  t.Op("TurnToggle", &Interactable::TurnToggle);
}

void Interactable::Interact() {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  // The handlers run before the flag flips, so they still see the state from before this
  // activation.
  onInteract.Invoke();
  if (hasActivationState) isActivated = !isActivated;
}

void Interactable::TurnToggle() {
  isToggle_ = !isToggle_;
  if (!isToggle_) {
    if (toggleCoroutine_) StopCoroutine(toggleCoroutine_);
    toggleCoroutine_ = {};
    return;
  }
  Interact();
  toggleCoroutine_ = StartCoroutine(ToggleInteract());
}

engine::Routine Interactable::ToggleInteract() {
  for (;;) {
    // The cooldown is read anew for each wait, so a change takes effect from the next one.
    co_await engine::wait::Seconds(toggleCooldown);
    if (isToggle_) Interact();
  }
}

// Disabling stops the repeat routine; the mode goes with it, so that the next toggle
// switches it on again instead of switching off a repeat that no longer runs.
void Interactable::OnDisable() {
  isToggle_ = false;
  toggleCoroutine_ = {};
}

}  // namespace game
