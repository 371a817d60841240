#include "engine/object/ObjectSlabs.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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
constexpr std::size_t kSlabBytes = ObjectSlabs::kBlockBytes;

// Slabs are cut from regions of one huge page each where the system offers them: a crowd's
// objects then sit under few page-table entries, and the walks over them miss the address
// cache far less often. Elsewhere a slab is plain heap memory.
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;
static_assert(kRegionBytes % kSlabBytes == 0, "a region holds whole slabs");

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
  char* regionCursor = nullptr;
  char* regionEnd = nullptr;
};

Slabs& Store() {
  static Slabs* slabs = new Slabs;  // never freed: objects may be freed at exit after it
  return *slabs;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

#if defined(__linux__)
// A region aligned to its own size, so the system can back it with one huge page.
char* MapRegion() {
  void* p = mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                 -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto start = reinterpret_cast<std::uintptr_t>(p);
  std::uintptr_t aligned = (start + kRegionBytes - 1) & ~(kRegionBytes - 1);
  if (aligned > start) munmap(p, aligned - start);
  std::uintptr_t tail = aligned + kRegionBytes;
  std::uintptr_t mappedEnd = start + 2 * kRegionBytes;
  if (mappedEnd > tail) munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
  auto* region = reinterpret_cast<char*>(aligned);
  madvise(region, kRegionBytes, MADV_HUGEPAGE);  // a hint: without it the pages are small
  return region;
}
#else
char* MapRegion() { return nullptr; }
#endif

char* NewSlab(Slabs& slabs) {
  if (slabs.regionCursor == slabs.regionEnd) {
    if (char* region = MapRegion()) {
      slabs.regionCursor = region;
      slabs.regionEnd = region + kRegionBytes;
    }
  }
  if (slabs.regionCursor != slabs.regionEnd) {
    char* slab = slabs.regionCursor;
    slabs.regionCursor += kSlabBytes;
    return slab;
  }
  auto* slab = static_cast<char*>(std::malloc(kSlabBytes));
  if (!slab) throw std::bad_alloc();
  return slab;
}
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
    c.cursor = NewSlab(slabs);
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

void* ObjectSlabs::AllocateBlock() {
  Slabs& slabs = Store();
  std::lock_guard lock(slabs.mutex);
  return NewSlab(slabs);
}

std::size_t ObjectSlabs::BytesHandedOut() {
  Slabs& slabs = Store();
  std::lock_guard lock(slabs.mutex);
  return slabs.handedOut;
}

}  // namespace engine
