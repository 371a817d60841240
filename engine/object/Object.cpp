#include "engine/object/Object.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/object/Runtime.h"

namespace engine {

namespace {
// Slots live in fixed chunks so a lookup never races with growth; an id packs the slot
// index with the slot's generation, which rises each time the slot is reused.
constexpr uint32_t kChunk = 4096;
struct Slot {
  Object* ptr = nullptr;
  uint32_t generation = 0;
};
struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<Slot[]>> chunks;
  std::vector<uint32_t> freeSlots;
  uint32_t used = 0;

  Slot* At(uint32_t index) {
    uint32_t c = index / kChunk;
    return c < chunks.size() ? &chunks[c][index % kChunk] : nullptr;
  }
  InstanceId Add(Object* o) {
    std::lock_guard lock(mutex);
    uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = used++;
      if (index / kChunk >= chunks.size()) chunks.push_back(std::make_unique<Slot[]>(kChunk));
    }
    Slot* s = At(index);
    s->ptr = o;
    ++s->generation;
    return (static_cast<InstanceId>(s->generation) << 32) | (index + 1);
  }
  void Remove(InstanceId id) {
    std::lock_guard lock(mutex);
    Slot* s = At(static_cast<uint32_t>(id & 0xffffffffu) - 1);
    if (s && s->generation == static_cast<uint32_t>(id >> 32)) {
      s->ptr = nullptr;
      freeSlots.push_back(static_cast<uint32_t>(id & 0xffffffffu) - 1);
    }
  }
  Object* Get(InstanceId id) {
    uint32_t low = static_cast<uint32_t>(id & 0xffffffffu);
    if (low == 0) return nullptr;
    Slot* s = At(low - 1);
    return s && s->generation == static_cast<uint32_t>(id >> 32) ? s->ptr : nullptr;
  }
};
Registry& Reg() {
  static Registry* r = new Registry;  // outlives static destructors of other objects
  return *r;
}
}  // namespace

Object::Object() : id_(Reg().Add(this)) {}
Object::Object(const Object& other) : name(other.name), id_(Reg().Add(this)) {}
Object& Object::operator=(const Object& other) {
  name = other.name;
  return *this;
}
Object::~Object() { Unregister(); }

void Object::Unregister() {
  if (id_ != 0) {
    Reg().Remove(id_);
    id_ = 0;
  }
}

Object* Object::FromId(InstanceId id) { return Reg().Get(id); }
bool Object::IsLiveId(InstanceId id) { return Reg().Get(id) != nullptr; }

void Object::DestroyNow() {
  OnAssetDestroyed();
  Unregister();
}

void Object::Destroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  Runtime::Get().ScheduleDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  obj->destroyRequested_ = true;
  obj->DestroyNow();
}

// ---- clone reference tracking ----
namespace detail {
namespace {
struct CloneState {
  int depth = 0;
  std::unordered_set<void*> refs;
};
thread_local CloneState gClone;
}  // namespace

bool CloneActive() { return gClone.depth > 0; }
void TrackRef(void* ref) { gClone.refs.insert(ref); }
void UntrackRef(void* ref) { gClone.refs.erase(ref); }

void BeginClone() { ++gClone.depth; }
void EndClone(const std::unordered_map<InstanceId, Object*>& map) {
  if (--gClone.depth > 0) return;
  auto refs = std::move(gClone.refs);
  gClone.refs.clear();
  for (void* ref : refs) {
    auto* data = static_cast<RefData*>(ref);
    auto it = map.find(data->id);
    const Object* original = it == map.end() ? nullptr : Object::FromId(data->id);
    if (!original) continue;
    // A copy has its original's type, so the referenced part of it (a base, an interface)
    // sits at the same offset: the handle needs no view of its target's class.
    std::ptrdiff_t offset = static_cast<const char*>(data->ptr) - reinterpret_cast<const char*>(original);
    data->id = it->second->GetInstanceID();
    data->ptr = reinterpret_cast<char*>(it->second) + offset;
  }
}
}  // namespace detail

}  // namespace engine
