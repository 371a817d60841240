#include "engine/object/Object.h"

#include <cstddef>
#include <memory>
#include <new>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/object/ObjectSlabs.h"
#include "engine/object/Runtime.h"

namespace engine {

namespace detail {
std::atomic<IdSlot*> g_idChunks[kIdChunks];
}  // namespace detail

namespace {
using detail::IdSlot;
using detail::kIdChunkSlots;
using detail::kIdChunks;

struct Registry {
  std::mutex mutex;
  std::vector<uint32_t> freeSlots;
  uint32_t used = 0;
  char* blockCursor = nullptr;  // what is left of the block the id chunks are cut from
  char* blockEnd = nullptr;

  static IdSlot* At(uint32_t index) {
    IdSlot* slots = detail::g_idChunks[index / kIdChunkSlots].load(std::memory_order_relaxed);
    return slots ? &slots[index % kIdChunkSlots] : nullptr;
  }
  // Chunks are cut from the objects' huge-page blocks: every handle's check reads a slot,
  // and a crowd's slots then sit under a few page-table entries.
  IdSlot* NewChunk() {
    constexpr std::size_t kChunkBytes = kIdChunkSlots * sizeof(IdSlot);
    static_assert(ObjectSlabs::kBlockBytes % kChunkBytes == 0);
    if (blockCursor == blockEnd) {
      blockCursor = static_cast<char*>(ObjectSlabs::AllocateBlock());
      blockEnd = blockCursor + ObjectSlabs::kBlockBytes;
    }
    auto* chunk = new (blockCursor) IdSlot[kIdChunkSlots];
    blockCursor += kChunkBytes;
    return chunk;
  }
  InstanceId Add(Object* o) {
    std::lock_guard lock(mutex);
    uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      if (used >= kIdChunks * kIdChunkSlots) throw std::bad_alloc();  // some 67 million objects alive at once
      index = used++;
      auto& chunk = detail::g_idChunks[index / kIdChunkSlots];
      if (!chunk.load(std::memory_order_relaxed)) chunk.store(NewChunk(), std::memory_order_release);
    }
    IdSlot* s = At(index);
    s->ptr = o;
    ++s->generation;
    return (static_cast<InstanceId>(s->generation) << 32) | (index + 1);
  }
  void Remove(InstanceId id) {
    std::lock_guard lock(mutex);
    uint32_t low = static_cast<uint32_t>(id & 0xffffffffu);
    if (low == 0) return;
    IdSlot* s = At(low - 1);
    if (s && s->generation == static_cast<uint32_t>(id >> 32)) {
      s->ptr = nullptr;
      freeSlots.push_back(low - 1);
    }
  }
};
Registry& Reg() {
  static Registry* r = new Registry;  // outlives static destructors of other objects
  return *r;
}
}  // namespace

void* Object::operator new(std::size_t size) { return ObjectSlabs::Allocate(size); }
void Object::operator delete(void* p, std::size_t size) noexcept { ObjectSlabs::Free(p, size); }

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
  // Nonzero while a copy constructor of a cloned component runs: the only time a Ref is
  // tracked, so code around the copy (and code the copy's callbacks run) never is.
  int copying = 0;
  std::unordered_set<void*> refs;
};
thread_local CloneState gClone;
}  // namespace

bool CloneActive() { return gClone.depth > 0; }
bool CopyingComponent() { return gClone.copying > 0; }
void TrackRef(void* ref) { gClone.refs.insert(ref); }
void UntrackRef(void* ref) { gClone.refs.erase(ref); }

void BeginClone() { ++gClone.depth; }
void BeginComponentCopy() { ++gClone.copying; }
void EndComponentCopy() { --gClone.copying; }
void EndClone(const std::unordered_map<InstanceId, Object*>& map) {
  if (--gClone.depth > 0) return;
  auto refs = std::move(gClone.refs);
  gClone.refs.clear();
  for (void* ref : refs) {
    auto* data = static_cast<RefData*>(ref);
    auto it = map.find(data->id);
    Object* original = Object::FromId(data->id);
    if (it == map.end() || !original) continue;
    // A copy has its original's type, so the referenced base sits at the same offset in both.
    std::ptrdiff_t offset = static_cast<char*>(data->ptr) - reinterpret_cast<char*>(original);
    data->id = it->second->GetInstanceID();
    data->ptr = reinterpret_cast<char*>(it->second) + offset;
  }
}
}  // namespace detail

}  // namespace engine
