#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Asks the cache for the `bytes` of memory from `p` on, without waiting for them: a walk
// over objects scattered on the heap asks for the ones a few places ahead of its turn. A
// prefetch never faults, so a null or stale address costs nothing but the asking.
inline void Prefetch(const void* p, size_t bytes = 64) {
  auto at = reinterpret_cast<uintptr_t>(p);
  for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(reinterpret_cast<const void*>(at + line));
}

// Every cache line of [p, p + bytes), wherever p falls in its line.
inline void PrefetchSpan(const void* p, size_t bytes) {
  auto at = reinterpret_cast<uintptr_t>(p);
  auto first = at & ~uintptr_t{63};
  Prefetch(reinterpret_cast<const void*>(first), at + bytes - first);
}

}  // namespace engine
