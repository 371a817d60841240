#include "game/core/SignalAPI.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/tools/SignalCableBehaviour.h"
#include "game/tools/WireBehaviour.h"

namespace game {

namespace {
void TurnLight(WireBehaviour* wire) {
  if (SignalCableBehaviour* cable = wire->signalCableBehaviour.get()) cable->TurnLight();
}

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
    WireBehaviour* wire = ref.get();
    if (!wire || !wire->isSignal() || !wire->secondConnectionBehaviour) continue;
    engine::GameObject* target = wire->secondConnectionBehaviour->gameObject();
    if (std::find(reached.begin(), reached.end(), target) != reached.end()) {
      TurnLight(wire);
      continue;
    }
    auto* interactable = target->GetComponent<Interactable>();
    if (!interactable) continue;
    CreateDirectlySignal(interactable, isRepetitive);
    TurnLight(wire);
    reached.push_back(target);
  }
  if (oneTime && !isRepetitive && source->isActiveAndEnabled()) source->StartCoroutine(RepeatSignal(source));
}

void SignalAPI::CreateDirectlySignal(Interactable* interactable, bool isRepetitive) {
  if (!interactable) return;
  if (interactable->canBeToggle) interactable->TurnToggle();
  else if (!isRepetitive) interactable->Interact();
  interactable->isActivatedByWire = !interactable->isActivatedByWire;
}

}  // namespace game
