#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/object/ObjectSlabs.h"

using namespace engine;

namespace {
struct Cell {
  void* p;
  std::size_t size;
  unsigned char mark;
};

bool Holds(const Cell& c) {
  const auto* bytes = static_cast<const unsigned char*>(c.p);
  for (std::size_t i = 0; i < c.size; ++i)
    if (bytes[i] != c.mark) return false;
  return true;
}
}  // namespace

// Several regions' worth of cells of mixed sizes, each filled with its own mark: a cell that
// overlapped another, or one cut past its slab or region, would lose its mark.
TEST(ObjectSlabsTest, CellsOfManySlabsAndRegionsNeverOverlap) {
  const std::size_t sizes[] = {8, 24, 100, 512, 2048, 4096};
  std::vector<Cell> cells;
  std::size_t total = 0;
  for (int i = 0; total < 12u * 1024 * 1024; ++i) {
    std::size_t size = sizes[i % 6];
    Cell c{ObjectSlabs::Allocate(size), size, static_cast<unsigned char>(i * 31 + 7)};
    ASSERT_NE(c.p, nullptr);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(c.p) % alignof(std::max_align_t), 0u);
    std::memset(c.p, c.mark, size);
    cells.push_back(c);
    total += size;
  }
  std::size_t broken = 0;
  for (const Cell& c : cells) broken += Holds(c) ? 0 : 1;
  EXPECT_EQ(broken, 0u);

  // Freed cells are handed out again to the next objects of their size.
  for (std::size_t i = 0; i < cells.size(); i += 2) ObjectSlabs::Free(cells[i].p, cells[i].size);
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i].p = ObjectSlabs::Allocate(cells[i].size);
    std::memset(cells[i].p, ++cells[i].mark, cells[i].size);
  }
  for (const Cell& c : cells) broken += Holds(c) ? 0 : 1;
  EXPECT_EQ(broken, 0u);
  for (const Cell& c : cells) ObjectSlabs::Free(c.p, c.size);
}

// Blocks are whole, and none overlaps another or the cells.
TEST(ObjectSlabsTest, BlocksAreAlignedAndApart) {
  void* cell = ObjectSlabs::Allocate(64);
  std::memset(cell, 0x5a, 64);
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 12; ++i) {
    auto* b = static_cast<unsigned char*>(ObjectSlabs::AllocateBlock());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
    std::memset(b, i, ObjectSlabs::kBlockBytes);
    blocks.push_back(b);
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(blocks[i][0], i);
    EXPECT_EQ(blocks[i][ObjectSlabs::kBlockBytes - 1], i);
  }
  EXPECT_EQ(static_cast<unsigned char*>(cell)[63], 0x5a);
  ObjectSlabs::Free(cell, 64);
}
