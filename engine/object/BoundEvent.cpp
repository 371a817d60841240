/*
 * Stores calls bound by operation name and runs them against their targets, followed by the
 * listeners added in code. Component targets are dispatched through ComponentRegistry, while a
 * GameObject understands only SetActive.
 */
#include "engine/object/BoundEvent.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

void BoundEvent::AddPersistent(Object* target, const std::string& operation, OpArg argument) {
  calls_.push_back({target, operation, std::move(argument)});
}

bool BoundEvent::SamePersistentCalls(const BoundEvent& other) const {
  if (calls_.size() != other.calls_.size()) return false;
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& a = calls_[i];
    const Call& b = other.calls_[i];
    // Arguments must match in type as well as value: an int 1 differs from a float 1.0.
    if (!(a.target == b.target) || a.operation != b.operation || a.argument != b.argument) return false;
  }
  return true;
}

void BoundEvent::Invoke() { Invoke(OpArg{}); }

void BoundEvent::Invoke(const OpArg& argument) {
  auto calls = calls_;  // a call may rebind the event
  for (auto& call : calls) {
    // Looked up just before each call, so a target destroyed by an earlier call in this round is
    // skipped.
    Object* target = call.target.get();
    if (!target) continue;
    // Invoked with 0.5, a call bound without an argument gets 0.5, while one bound with 2 gets 2.
    const OpArg& given = std::holds_alternative<std::monostate>(call.argument) ? argument : call.argument;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
      // Only a bool or an int can give true here; any other argument, or none, converts to false
      // and deactivates the object.
      if (call.operation == "SetActive") go->SetActive(ComponentType::ConvertArg<bool>(given));
      else Log::Error("GameObject has no operation \"" + call.operation + "\"");
      continue;
    }
    if (auto* c = dynamic_cast<Component*>(target)) ComponentRegistry::Call(*c, call.operation, given);
  }
  listeners_.Invoke();
}

}  // namespace engine
