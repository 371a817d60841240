#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"

namespace game {

// The one entry point that activates an item. What activation does is bound to
// onInteract in the item's template; a repeat mode activates again at a fixed period.
class Interactable : public engine::Behaviour {
 public:
  using OnInteract = engine::BoundEvent;

  // True while a saved scene interacts with an item to put it back in the state it was
  // saved in: an item whose activation made new objects (a gift box) takes the state
  // without making them again, since the saved scene holds them already.
  static inline bool restoringSavedState = false;

  bool hasActivationState = true;
  bool canBeToggle = false;
  float toggleCooldown = 0.1f;  // seconds of game time between repeats
  bool isActivated = false;
  bool isActivatedByWire = false;
  OnInteract onInteract;

  Interactable() = default;
  // A copy starts with repeat mode off: the running repeat belongs to the original.
  Interactable(const Interactable& other);
  Interactable& operator=(const Interactable& other);

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void TurnToggle();
  bool isToggle() const { return isToggle_; }

  void OnDisable() override;

 private:
  engine::Routine ToggleInteract();
  bool isToggle_ = false;
  engine::Coroutine toggleCoroutine_;
};

}  // namespace game
