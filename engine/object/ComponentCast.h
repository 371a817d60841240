#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/object/Component.h"

namespace engine {

namespace detail {
bool OnComponentCastThread();

// What dynamic_cast<T*> gives for one dynamic type: null, or the same offset from the
// Component for every object of that type.
struct CastEntry {
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;
  bool hit = false;
};
constexpr size_t kCastSlots = 64;
constexpr size_t kCastProbes = 8;

template <typename T>
CastEntry* CastTable() {
  static CastEntry table[kCastSlots];
  return table;
}
}  // namespace detail

// dynamic_cast<T*>(c), remembered per dynamic type. A lookup walks the type's bases and
// compares type names, which the per-object lookups (GetComponent, the interface's walks
// over components) would otherwise pay on every call. The tables belong to the main
// thread; other threads cast directly.
template <typename T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  if (!detail::OnComponentCastThread()) return dynamic_cast<T*>(c);
  const std::type_info* type = &typeid(*c);
  detail::CastEntry* table = detail::CastTable<T>();
  size_t slot = static_cast<size_t>(reinterpret_cast<uintptr_t>(type) >> 4);
  for (size_t probe = 0; probe < detail::kCastProbes; ++probe) {
    detail::CastEntry& e = table[(slot + probe) % detail::kCastSlots];
    if (e.type == type) return e.hit ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    if (!e.type) {
      T* t = dynamic_cast<T*>(c);
      e.offset = t ? reinterpret_cast<char*>(const_cast<std::remove_const_t<T>*>(t)) - reinterpret_cast<char*>(c) : 0;
      e.hit = t != nullptr;
      e.type = type;
      return t;
    }
  }
  return dynamic_cast<T*>(c);
}

}  // namespace engine
