#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Component.h"
#include "engine/object/ComponentCast.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"

namespace engine {

// An object in a scene: a name, tag, layer, active flag, one Transform and components.
// The engine owns every GameObject; create them with GameObject::Create and end them
// with Object::Destroy.
class GameObject : public Object {
 public:
  static GameObject* Create(const std::string& name = "GameObject");
  // Created straight under a parent, keeping local values as given.
  static GameObject* Create(const std::string& name, Transform* parent);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  std::string tag = "Untagged";
  bool CompareTag(const std::string& t) const { return tag == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Counts the layer changes of all objects: a reader that remembers it sees whether any
  // object has changed its layer since.
  static uint64_t layerChanges();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene scene() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    ComponentTraits<T>::Prepare(*c);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // By registered type name; null (with an error logged) for an unknown name.
  Component* AddComponent(const std::string& typeName);

  template <typename T>
  T* GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform>) return const_cast<Transform*>(&transform_);
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    CollectOwn(out);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go; go = go->parentObject()) {
      if (!includeInactive && !go->activeInHierarchy_) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* go = this; go; go = go->parentObject())
      if (includeInactive || go->activeInHierarchy_) go->CollectOwn(out);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes, to a value no object had before, whenever a component is added or removed:
  // what is worked out from the set of components can be kept until it moves.
  uint64_t componentsVersion() const { return componentsVersion_; }
  // The newest of those versions: unchanged while no object's set of components changes.
  static uint64_t componentsClock();
  // Moves only when a component that overrides a stay callback (OnCollisionStay2D,
  // OnTriggerStay2D) is added or removed: what hears the stays holds while it stands.
  static uint64_t stayHearersClock();
  GameObject* parentObject() const { return transform_.parent() ? transform_.parent()->gameObject() : nullptr; }

  // Scene lookups; Find ignores inactive objects, the others say whether they include them.
  static GameObject* Find(const std::string& name);
  static GameObject* FindIncludingInactive(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  ~GameObject() override;

 private:
  friend class Runtime;
  friend class Transform;
  friend class SceneManager;
  friend class Templates;
  friend class Component;
  friend class Behaviour;
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* CloneTree(const GameObject&, std::unordered_map<InstanceId, Object*>&);
  friend GameObject* CloneAndPlace(const GameObject*, Transform*, const Vec3*, const Quaternion*, bool);
  GameObject();
  GameObject(const GameObject&) = delete;

  void Attach(std::unique_ptr<Component> c);
  void Detach(Component* c);
  void TrackListener(Component* c);  // keeps transformListeners_ and the counts above
  void UntrackListener(Component* c);
  void DestroyNow() override;
  void RefreshActive();             // recomputes activeInHierarchy for this subtree
  void RefreshComponent(Component* c);  // wakes, enables or disables c as its state asks
  void DestroyTree();
  bool ParentChainActive() const;   // what activeInHierarchy would be
  template <typename T>
  void CollectOwn(std::vector<T*>& out) const {
    if constexpr (std::is_same_v<T, Transform> || std::is_base_of_v<T, Transform>)
      out.push_back(const_cast<Transform*>(&transform_));
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    CollectOwn(out);
    for (Transform* child : transform_.children()) child->gameObject()->CollectInChildren(out, includeInactive);
  }

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  struct TransformListener {
    Component* component;
    uint32_t ignored;  // the component's ignoredTransformChanges_, read without touching it
  };
  std::vector<TransformListener> transformListeners_;
  int poseListenerCount() const;  // those of transformListeners_ that hear the physics write-back
  uint64_t componentsVersion_ = 0;
  void ComponentsChanged();
  static void NoteStayHearer(const Component* c);  // moves stayHearersClock when c hears stays
  int layer_ = 0;
  int sceneHandle_ = 0;  // meaningful on roots; children follow their root
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  size_t registryIndex_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

// Every component of type T in the loaded scenes (not templates), in creation order.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Runtime::Get().ForEachGameObject([&](GameObject* go) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    for (T* c : go->GetComponents<T>())
      if (includeInactive || c->isActiveAndEnabled()) out.push_back(c);
  });
  return out;
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

// Registers T with the component registry, including its factory by name.
template <typename T>
ComponentType& RegisterComponent() {
  ComponentType& t = ComponentRegistry::Register<T>();
  if constexpr (std::is_default_constructible_v<T>) {
    if (!t.add) t.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
  }
  return t;
}

namespace detail {
// A behaviour type overrides a callback when &T::F is not Behaviour's own member.
#define BRELLOW_OVERRIDES(F, ...)                                                     \
  template <typename T>                                                               \
  constexpr bool Overrides##F() {                                                     \
    if constexpr (!std::is_base_of_v<Behaviour, T>) return false;                     \
    else if constexpr (requires { &T::F; })                                           \
      return !std::is_same_v<decltype(&T::F), void (Behaviour::*)(__VA_ARGS__)>;      \
    else return true;                                                                 \
  }
BRELLOW_OVERRIDES(FixedUpdate)
BRELLOW_OVERRIDES(Update)
BRELLOW_OVERRIDES(LateUpdate)
BRELLOW_OVERRIDES(Start)
BRELLOW_OVERRIDES(OnCollisionStay2D, const Collision2D&)
BRELLOW_OVERRIDES(OnTriggerStay2D, Collider2D*)
#undef BRELLOW_OVERRIDES
}  // namespace detail

template <typename T>
void ComponentTraits<T>::Prepare(T& c) {
  static ComponentType* type = &RegisterComponent<T>();
  c.type_ = type;
  c.cloner_ = &Clone;
  c.callbackMask_ = detail::BehaviourCallbackMask(detail::OverridesFixedUpdate<T>(), detail::OverridesUpdate<T>(),
                                                  detail::OverridesLateUpdate<T>(), detail::OverridesStart<T>(),
                                                  detail::OverridesOnCollisionStay2D<T>(),
                                                  detail::OverridesOnTriggerStay2D<T>());
  c.seq_ = detail::NextComponentSeq();
}

}  // namespace engine
