/*
 * Activates the objects at the far ends of a source's cables. A one-time signal makes two passes:
 * CreateSignal runs once, then RepeatSignal calls it again after a delay, marked as repetitive so
 * that no third pass follows.
 */
#include "game/core/SignalAPI.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/BodyLink.h"

namespace game {

namespace {
// The Ref lets the routine notice that the source was destroyed during the wait.
engine::Routine RepeatSignal(engine::Ref<PhysicalBehaviour> source) {
  co_await engine::wait::Seconds(SignalAPI::kRepeatSeconds);
  if (source) SignalAPI::CreateSignal(source.get(), true, true);
}
}  // namespace

void SignalAPI::CreateSignal(PhysicalBehaviour* source, bool oneTime, bool isRepetitive) {
  if (!source || source->connectedWires.empty()) return;
  std::vector<engine::GameObject*> reached;
  // Activating a target may add or remove cables on the source.
  std::vector<engine::Ref<WireBehaviour>> wires = source->connectedWires;
  for (auto& ref : wires) {
    BodyLink* wire = BodyLink::Of(ref);
    PhysicalBehaviour* targetBody = wire ? wire->SignalTarget() : nullptr;
    if (!targetBody) continue;
    engine::GameObject* target = targetBody->gameObject();
    // A second cable to the same object only lights up; activating the object again would switch a
    // toggle straight back.
    if (std::find(reached.begin(), reached.end(), target) != reached.end()) {
      wire->LightSignal();
      continue;
    }
    auto* interactable = target->GetComponent<Interactable>();
    if (!interactable) continue;
    CreateDirectlySignal(interactable, isRepetitive);
    wire->LightSignal();
    reached.push_back(target);
  }
  if (oneTime && !isRepetitive && source->isActiveAndEnabled()) source->StartCoroutine(RepeatSignal(source));
}

void SignalAPI::CreateDirectlySignal(Interactable* interactable, bool isRepetitive) {
  if (!interactable) return;
  if (interactable->canBeToggle) interactable->TurnToggle();
  else if (!isRepetitive) interactable->Interact();
  // Over a full pulse the flag flips twice and returns to its earlier value.
  interactable->isActivatedByWire = !interactable->isActivatedByWire;
}

}  // namespace game
