#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

using InstanceId = uint64_t;

class Object;

namespace detail {
// The table behind instance ids, read inline because every Ref reads it: an id packs a
// slot's index (plus one) with the slot's generation, which rises each time the slot is
// reused. Slots live in fixed chunks that are never moved or freed, so a lookup needs no
// lock and never races with the table's growth.
struct IdSlot {
  Object* ptr = nullptr;
  uint32_t generation = 0;
};
constexpr uint32_t kIdChunkSlots = 4096;
constexpr uint32_t kIdChunks = 1u << 14;
extern std::atomic<IdSlot*> g_idChunks[kIdChunks];

inline Object* LiveObject(InstanceId id) {
  uint32_t low = static_cast<uint32_t>(id & 0xffffffffu);
  if (low == 0) return nullptr;
  uint32_t index = low - 1, chunk = index / kIdChunkSlots;
  if (chunk >= kIdChunks) return nullptr;
  const IdSlot* slots = g_idChunks[chunk].load(std::memory_order_acquire);
  if (!slots) return nullptr;
  const IdSlot& s = slots[index % kIdChunkSlots];
  return s.generation == static_cast<uint32_t>(id >> 32) ? s.ptr : nullptr;
}
}  // namespace detail

// Base of everything the engine hands out by identity: game objects, components and
// assets. Each has an instance id that is never reused; `Ref<T>` holds one weakly.
//
// Scene objects (GameObject, Component) are owned by the engine and freed when destroyed.
// Assets (textures, materials, clips) are held by std::shared_ptr; destroying one releases
// its resources and nulls every Ref to it while owners may still hold the memory.
class Object {
 public:
  Object();
  Object(const Object& other);             // a copy is a new object with the same name
  Object& operator=(const Object& other);  // keeps this object's identity
  virtual ~Object();

  InstanceId GetInstanceID() const { return id_; }
  std::string name;

  // True until the object is actually destroyed (a pending deferred destroy still counts
  // as alive, as the frame has not ended yet).
  bool IsAlive() const { return id_ != 0 && IsLiveId(id_); }
  // True from the moment Destroy was called.
  bool IsDestroyRequested() const { return destroyRequested_; }

  // Destroy at the end of the frame (or after `delay` seconds of game time).
  static void Destroy(Object* obj, float delay = 0.0f);
  // Destroy at once.
  static void DestroyImmediate(Object* obj);

  static Object* FromId(InstanceId id) { return detail::LiveObject(id); }
  static bool IsLiveId(InstanceId id) { return detail::LiveObject(id) != nullptr; }

  // Objects of one size lie side by side (ObjectSlabs).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

 protected:
  // Runs the object's own teardown (callbacks, detaching) and frees scene objects.
  // Assets override OnAssetDestroyed instead.
  virtual void DestroyNow();
  virtual void OnAssetDestroyed() {}
  void Unregister();

 private:
  friend class Runtime;
  InstanceId id_ = 0;
  bool destroyRequested_ = false;
};

namespace detail {
// Remapping of references while a tree is being cloned (see Instantiate). Every Ref that
// takes its value from another Ref while a component of the tree is being copied is
// remapped, however the copy constructor sets it: a member copied in the initialiser list,
// one assigned in the body, an element of a list assigned in place. Assignments at any other
// time are the code's own choice of target and stay as made. A remapped Ref is pointed at
// the target's copy by the target's offset from its Object base, which is the same in the
// copy; so a Ref<T> copies where T is only declared.
void TrackRef(void* ref);
void UntrackRef(void* ref);
bool CloneActive();
bool CopyingComponent();
template <typename T>
Object* AsObject(T* p) {
  if constexpr (std::is_base_of_v<Object, T>) return static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
  else return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
}
}  // namespace detail

// Weak handle to an engine object. Reads as null once the target is destroyed; compares
// and hashes by instance id, so it is safe as a map key.
struct RefData {
  InstanceId id = 0;
  void* ptr = nullptr;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) {             // NOLINT: refs are made from raw pointers freely
    if (p) {
      Object* o = detail::AsObject(p);
      if (o) {
        d_.id = o->GetInstanceID();
        d_.ptr = static_cast<void*>(const_cast<std::remove_const_t<T>*>(p));
      }
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {  // NOLINT
    Track();
  }
  Ref(const Ref& o) : d_(o.d_) { Track(); }
  Ref(Ref&& o) noexcept : d_(o.d_) { Track(); }
  Ref& operator=(const Ref& o) {
    d_ = o.d_;
    Track();
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    d_ = o.d_;
    Track();
    return *this;
  }
  ~Ref() {
    if (detail::CloneActive()) detail::UntrackRef(this);
  }

  T* get() const { return d_.id && Object::IsLiveId(d_.id) ? static_cast<T*>(d_.ptr) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  InstanceId id() const { return d_.id; }
  void reset() { d_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.d_.id == b.d_.id; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b && (b != nullptr || !a); }
  friend bool operator<(const Ref& a, const Ref& b) { return a.d_.id < b.d_.id; }

 private:
  void Track() {
    if (detail::CopyingComponent()) detail::TrackRef(this);
  }
  RefData d_;
};

// True when p is null or a destroyed object, like the engine's "is it gone" test.
template <typename T>
bool IsNull(const T* p) {
  if (!p) return true;
  Object* o = detail::AsObject(p);
  return !o || !o->IsAlive();
}

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<engine::InstanceId>{}(r.id()); }
};
