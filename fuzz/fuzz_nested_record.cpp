#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RecordRoundTrip.h"
#include "engine/io/Record.h"

namespace {
// A record that holds lists of itself, as packed members do: the reader recurses with
// the data, so depth is the input's to choose.
struct Member {
  std::string name;
  std::vector<Member> members;
  std::vector<std::vector<Member>> groups;
  BRELLOW_RECORD(Member, name, members, groups)
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRecordRoundTrip<Member>(data, size);
  return 0;
}
