#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/object/Component.h"

namespace engine {

class GameObject;
class Behaviour;

// The argument of an operation called by name (from Invoke, an animation event or an
// event bound in a template). Assets (sprites, textures) that an event hands over travel
// as shared pointers, which keep them alive for the call.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, std::shared_ptr<Object>>;

namespace detail {
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

// What the engine knows of one component type: how to make it, how to copy its settings
// onto another of the same type, its execution order and its operations by name.
struct ComponentType {
  std::string name;
  std::function<Component*(GameObject&)> add;
  std::function<void(const Component&, Component&)> copyFields;
  std::map<std::string, std::function<void(Component&, const OpArg&)>> ops;
  std::vector<const ComponentType*> bases;
  int executionOrder = 0;

  // Registers `name` as callable: fn may take nothing, bool, int, float, a string, an
  // Object pointer or a shared pointer to an Object.
  template <typename T, typename R>
  ComponentType& Op(const std::string& opName, R (T::*fn)()) {
    ops[opName] = [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  template <typename T, typename R, typename A>
  ComponentType& Op(const std::string& opName, R (T::*fn)(A)) {
    ops[opName] = [fn](Component& c, const OpArg& arg) { (static_cast<T&>(c).*fn)(ConvertArg<std::decay_t<A>>(arg)); };
    return *this;
  }
  // Lets the operations of base type B be called on this type too.
  template <typename B>
  ComponentType& Inherits();

  const std::function<void(Component&, const OpArg&)>* FindOp(const std::string& opName) const;

  template <typename A>
  static A ConvertArg(const OpArg& arg);
};

class ComponentRegistry {
 public:
  template <typename T>
  static ComponentType& Register();
  static const ComponentType* Find(const std::string& name);
  static std::vector<const ComponentType*> All();
  // Calls an operation by name; false (with an error logged) when the type has none.
  static bool Call(Component& target, const std::string& opName, const OpArg& arg = {});
  static bool HasOp(const Component& target, const std::string& opName);
  // Copies the settings (public fields) of src onto dst, which must be of the same type.
  static bool CopyFields(const Component& src, Component& dst);
  static std::string TypeNameOf(const std::type_info& info);

 private:
  static ComponentType& Slot(const std::string& name, bool& fresh);
};

namespace detail {
template <typename T>
concept HasReflect = requires(ComponentType& t) { T::Reflect(t); };
template <typename T>
concept HasTypeName = requires { T::kTypeName; };
uint32_t BehaviourCallbackMask(bool fixedUpdate, bool update, bool lateUpdate, bool start, bool collisionStay,
                               bool triggerStay);
uint64_t NextComponentSeq();
}  // namespace detail

// Per-type set-up done when a component is created through AddComponent<T>.
template <typename T>
struct ComponentTraits {
  static std::unique_ptr<Component> Clone(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) return std::make_unique<T>(static_cast<const T&>(c));
    else return nullptr;
  }
  static void Prepare(T& c);
};

template <typename A>
A ComponentType::ConvertArg(const OpArg& arg) {
  if constexpr (std::is_same_v<A, bool>) {
    if (auto* v = std::get_if<bool>(&arg)) return *v;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    return false;
  } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
    if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
    if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(static_cast<int>(*f));
    if (auto* b = std::get_if<bool>(&arg)) return static_cast<A>(*b ? 1 : 0);
    return A{};
  } else if constexpr (std::is_floating_point_v<A>) {
    if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
    if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
    return A{};
  } else if constexpr (std::is_same_v<A, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return {};
  } else if constexpr (std::is_pointer_v<A>) {
    if (auto* r = std::get_if<Ref<Object>>(&arg)) return dynamic_cast<A>(r->get());
    if (auto* p = std::get_if<std::shared_ptr<Object>>(&arg)) return dynamic_cast<A>(p->get());
    return nullptr;
  } else if constexpr (detail::IsSharedPtr<A>::value) {
    if (auto* p = std::get_if<std::shared_ptr<Object>>(&arg))
      return std::dynamic_pointer_cast<typename A::element_type>(*p);
    return nullptr;
  } else {
    static_assert(sizeof(A) == 0, "unsupported operation argument type");
  }
}

template <typename T>
ComponentType& ComponentRegistry::Register() {
  static ComponentType* type = [] {
    std::string name;
    if constexpr (detail::HasTypeName<T>) name = T::kTypeName;
    else name = TypeNameOf(typeid(T));
    bool fresh = false;
    ComponentType& t = Slot(name, fresh);
    t.name = name;
    t.copyFields = [](const Component& src, Component& dst) {
      if constexpr (std::is_copy_assignable_v<T>) static_cast<T&>(dst) = static_cast<const T&>(src);
    };
    if constexpr (detail::HasReflect<T>) T::Reflect(t);
    return &t;
  }();
  return *type;
}

template <typename B>
ComponentType& ComponentType::Inherits() {
  bases.push_back(&ComponentRegistry::Register<B>());
  return *this;
}

}  // namespace engine
