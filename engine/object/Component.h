#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class GameObject;
class Transform;
struct ComponentType;

// Bits of what changed on a transform, passed to components that listen for it.
enum TransformChange : uint32_t {
  kPositionChanged = 1,
  kRotationChanged = 2,
  kScaleChanged = 4,
  kParentChanged = 8,
  // Says where a change came from: the physics step wrote the pose its body reached.
  kPoseFromPhysics = 16,
};

// A part of a GameObject. Lifecycle callbacks run on the main thread:
// Awake once, when the object first becomes active in the hierarchy; OnEnable/OnDisable
// each time it becomes active-and-enabled or stops being so; OnDestroy once at the end.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component& other);
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;
  bool isActiveAndEnabled() const { return enabledState_; }
  virtual bool IsEnabledSelf() const { return true; }
  const ComponentType* type() const { return type_; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTransformParentChanged() {}
  // Called for listeners only (see receivesTransformChanges_), for changes of the own
  // transform or of any ancestor.
  virtual void OnTransformChanged(uint32_t changes) {}
  // The callbacks of Behaviour that this component's type overrides (BehaviourCallback).
  uint32_t callbackMask() const { return callbackMask_; }

 protected:
  void DestroyNow() override;
  bool receivesTransformChanges_ = false;
  // Changes carrying any of these bits are not passed to this listener.
  uint32_t ignoredTransformChanges_ = 0;

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Transform;
  friend class ComponentRegistry;
  friend class BehaviourList;
  friend GameObject* CloneTree(const GameObject&, std::unordered_map<InstanceId, Object*>&);
  template <typename T>
  friend struct ComponentTraits;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
  uint32_t callbackMask_ = 0xffffffffu;
  uint64_t seq_ = 0;  // creation order, the tie-break within one execution order
  bool awoken_ = false;
  bool enabledState_ = false;
};

}  // namespace engine
