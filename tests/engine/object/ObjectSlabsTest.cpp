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
