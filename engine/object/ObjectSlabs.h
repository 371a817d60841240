#pragma once
#include <cstddef>

namespace engine {

// Where game objects and components live. A frame walks its behaviours by type, in creation
// order, and each step of the walk waits on memory for its object: objects of one size are
// laid side by side in large slabs, in the order they are made, so such a walk reads few
// pages, one after another. Freed cells are taken again by the next object of their size.
class ObjectSlabs {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
  // The bytes asked of the slabs so far: the slabs' own memory does not come from operator
  // new, so a count of what operator new hands out adds this to see every object.
  static std::size_t BytesHandedOut();
  // A block of kBlockBytes from the same huge-page regions where there are any, never
  // given back: for the tables every object's handle reads (the id slots).
  static constexpr std::size_t kBlockBytes = 256 * 1024;
  static void* AllocateBlock();
};

}  // namespace engine
