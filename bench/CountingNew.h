#pragma once
// Replaces the program's operator new with one that can count the bytes it hands out.
// Include it in exactly one source of a benchmark program.
// The counting operator new hands out malloc'd memory, which its matching delete frees;
// GCC cannot see that pairing through the inlined standard library.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/object/ObjectSlabs.h"

namespace bench {
inline std::atomic<bool> gCounting{false};
inline std::atomic<size_t> gAllocatedBytes{0};

// Bytes allocated while `fn` runs, game objects and components (which come from their
// own slabs) included.
template <typename Fn>
size_t AllocatedBy(Fn&& fn) {
  size_t objects = engine::ObjectSlabs::BytesHandedOut();
  gAllocatedBytes = 0;
  gCounting = true;
  fn();
  gCounting = false;
  return gAllocatedBytes.load() + (engine::ObjectSlabs::BytesHandedOut() - objects);
}
}  // namespace bench

void* operator new(size_t size) {
  if (bench::gCounting.load(std::memory_order_relaxed))
    bench::gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
