/*
 * Keeps one ComponentType per type name and uses it to find and call operations and to copy
 * settings. Register fills an entry through Slot the first time a type is used; later calls reach
 * it through the component's type pointer. Lookups by operation name also search the registered
 * base types.
 */
#include "engine/object/ComponentRegistry.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"

namespace engine {

namespace {
// Created on first use, so types can be registered during static initialisation in any order.
// Entries are held by pointer and stay in place, as bases and components keep raw pointers to
// them.
std::map<std::string, std::unique_ptr<ComponentType>>& Types() {
  static std::map<std::string, std::unique_ptr<ComponentType>> types;
  return types;
}
}  // namespace

namespace detail {
// A type that overrides only Update and Start gets 2 | 8 = 10.
uint32_t BehaviourCallbackMask(bool fixedUpdate, bool update, bool lateUpdate, bool start, bool collisionStay,
                               bool triggerStay) {
  return (fixedUpdate ? kCbFixedUpdate : 0u) | (update ? kCbUpdate : 0u) | (lateUpdate ? kCbLateUpdate : 0u) |
         (start ? kCbStart : 0u) | (collisionStay ? kCbCollisionStay : 0u) | (triggerStay ? kCbTriggerStay : 0u);
}
// Counts from 1, leaving 0 as the value of a component that hasn't been given a number. The atomic
// keeps numbers unique across threads.
uint64_t NextComponentSeq() {
  static std::atomic<uint64_t> seq{0};
  return ++seq;
}
}  // namespace detail

std::string ComponentRegistry::TypeNameOf(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : info.name();
  // The demangled name is allocated with malloc and has been copied by now; freeing null after a
  // failure does nothing.
  std::free(demangled);
  // The plain class name: namespaces are dropped, nested classes keep their outer name.
  auto pos = full.rfind("::");
  std::string tail = pos == std::string::npos ? full : full.substr(pos + 2);
  return tail;
}

// Returns the existing entry for a known name, with fresh telling whether it was just made.
ComponentType& ComponentRegistry::Slot(const std::string& name, bool& fresh) {
  auto& slot = Types()[name];
  fresh = !slot;
  if (!slot) slot = std::make_unique<ComponentType>();
  return *slot;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second.get();
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> out;
  for (auto& [n, t] : Types()) out.push_back(t.get());
  return out;
}

// The type's own operations win over inherited ones; bases are then searched depth first in the
// order they were added. The pointer refers into the ops map of the type that holds the operation.
const std::function<void(Component&, const OpArg&)>* ComponentType::FindOp(const std::string& opName) const {
  auto it = ops.find(opName);
  if (it != ops.end()) return &it->second;
  for (const ComponentType* b : bases)
    if (auto* f = b->FindOp(opName)) return f;
  return nullptr;
}

bool ComponentRegistry::HasOp(const Component& target, const std::string& opName) {
  return target.type() && target.type()->FindOp(opName);
}

// A component without a type is treated like an unknown operation: logged, and false returned.
bool ComponentRegistry::Call(Component& target, const std::string& opName, const OpArg& arg) {
  const auto* op = target.type() ? target.type()->FindOp(opName) : nullptr;
  if (!op) {
    Log::Error("Operation \"" + opName + "\" not found on " + (target.type() ? target.type()->name : "component"));
    return false;
  }
  (*op)(target, arg);
  return true;
}

bool ComponentRegistry::CopyFields(const Component& src, Component& dst) {
  // The types must be identical, not just related, because copyFields casts both sides to the same
  // class without checking.
  if (!src.type() || src.type() != dst.type() || !src.type()->copyFields) {
    Log::Error("Can't copy settings between components of different types");
    return false;
  }
  src.type()->copyFields(src, dst);
  return true;
}

}  // namespace engine
