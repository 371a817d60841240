#include "engine/object/ObjectSlabs.h"

#include <cstdlib>
#include <mutex>
#include <new>

namespace engine {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// The address checker finds a use after free only in memory the C++ runtime frees itself.
constexpr bool kSlabs = false;
#else
constexpr bool kSlabs = true;
#endif
constexpr std::size_t kGrain = alignof(std::max_align_t);
// Larger objects (a few kinds with big inline buffers) are too few to gain from slabs.
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kSlabBytes = 256 * 1024;

struct FreeCell {
  FreeCell* next;
};

struct SizeClass {
  FreeCell* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

// Objects are made on the main thread, and now and then by a loading thread: one lock.
struct Slabs {
  std::mutex mutex;
  SizeClass classes[kClasses];
  std::size_t handedOut = 0;
};

Slabs& Store() {
  static Slabs* slabs = new Slabs;  // never freed: objects may be freed at exit after it
  return *slabs;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
}  // namespace

void* ObjectSlabs::Allocate(std::size_t size) {
  if (!kSlabs || size > kLargest) return ::operator new(size);
  if (size == 0) size = 1;
  std::size_t index = ClassOf(size);
  std::size_t cell = (index + 1) * kGrain;
  Slabs& slabs = Store();
  std::lock_guard lock(slabs.mutex);
  SizeClass& c = slabs.classes[index];
  slabs.handedOut += size;
  if (FreeCell* f = c.free) {
    c.free = f->next;
    return f;
  }
  if (static_cast<std::size_t>(c.end - c.cursor) < cell) {
    c.cursor = static_cast<char*>(std::malloc(kSlabBytes));
    if (!c.cursor) throw std::bad_alloc();
    c.end = c.cursor + kSlabBytes;
  }
  void* p = c.cursor;
  c.cursor += cell;
  return p;
}

void ObjectSlabs::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!kSlabs || size > kLargest) {
    ::operator delete(p);
    return;
  }
  if (size == 0) size = 1;
  Slabs& slabs = Store();
  std::lock_guard lock(slabs.mutex);
  SizeClass& c = slabs.classes[ClassOf(size)];
  auto* f = static_cast<FreeCell*>(p);
  f->next = c.free;
  c.free = f;
}

std::size_t ObjectSlabs::BytesHandedOut() {
  Slabs& slabs = Store();
  std::lock_guard lock(slabs.mutex);
  return slabs.handedOut;
}

}  // namespace engine
