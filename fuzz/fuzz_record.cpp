/*
 * Runs the round trip on a made-up record whose fields cover many kinds, from a narrow integer and
 * an enum to an optional, nested lists and the engine's value types.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "RecordRoundTrip.h"
#include "engine/io/Record.h"

namespace {
enum class Kind { A, B };
struct Inner {
  float f = 0;
  // vector<bool> packs its elements as bits, so no plain bool& to one exists.
  std::vector<bool> flags;
  std::optional<std::string> note;
  BRELLOW_RECORD(Inner, f, flags, note)
};
struct Outer {
  std::string name;
  int i = 0;
  uint8_t small = 0;
  double d = 0;
  Kind kind = Kind::A;
  std::vector<uint8_t> bytes;
  std::vector<Inner> inner;
  std::vector<std::vector<int>> grid;
  engine::Vec3 position;
  engine::Color32 colour;
  engine::Bounds bounds;
  BRELLOW_RECORD(Outer, name, i, small, d, kind, bytes, inner, grid, position, colour, bounds)
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRecordRoundTrip<Outer>(data, size);
  return 0;
}
