/*
 * Implements the enabled switch of a behaviour and passes its coroutines and delayed calls to
 * Runtime, which keeps them under this object's pointer. Starting either is checked here first;
 * stopping and querying go straight through.
 */
#include "engine/object/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace engine {

// started_ and the routine count keep their defaults, so a copy begins as not started and without
// the source's routines.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour& Behaviour::operator=(const Behaviour& other) {
  Component::operator=(other);
  enabled_ = other.enabled_;
  return *this;
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The object works out the active state again. Without an owner only the flag is stored.
  if (gameObject()) gameObject()->RefreshComponent(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  // Tests the state in the hierarchy, not just enabled_, so an enabled behaviour on an inactive
  // object is refused and gets an empty handle, which StopCoroutine ignores.
  if (!isActiveAndEnabled()) {
    Log::Error("Coroutine couldn't be started because the behaviour \"" + name + "\" is inactive");
    return {};
  }
  return Runtime::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine handle) {
  if (handle) Runtime::Get().StopRoutine(handle.id);
}

void Behaviour::StopAllCoroutines() { Runtime::Get().StopRoutinesOf(this); }

void Behaviour::Invoke(const std::string& operation, float delay) { InvokeRepeating(operation, delay, 0.0f); }

void Behaviour::InvokeRepeating(const std::string& operation, float delay, float rate) {
  // Checks the name when scheduling, so a misspelt operation is logged here rather than when the
  // delay ends.
  if (!ComponentRegistry::HasOp(*this, operation)) {
    Log::Error("Trying to Invoke method: " + (type() ? type()->name : std::string("?")) + "." + operation +
               " couldn't be called.");
    return;
  }
  Runtime::Get().AddInvoke(this, operation, delay, rate);
}

// A null name stands for every operation of this behaviour.
void Behaviour::CancelInvoke() { Runtime::Get().CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& operation) { Runtime::Get().CancelInvokes(this, &operation); }
bool Behaviour::IsInvoking() const { return Runtime::Get().IsInvoking(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& operation) const {
  return Runtime::Get().IsInvoking(this, &operation);
}

}  // namespace engine
