#include <cstddef>
#include <cstdint>

#include "RecordRoundTrip.h"
#include "game/online/WorkshopDataLoader.h"

// The input is the body of a workshop reply: the first bytes choose which of the replies
// the rest is read as (a page of works, the page count, the settings, an author profile).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  using Loader = game::WorkshopDataLoader;
  switch (data[0] % 5) {
    case 0: FuzzRecordRoundTrip<Loader::WorkshopResponse>(data + 1, size - 1); break;
    case 1: FuzzRecordRoundTrip<Loader::WorkshopPageResponse>(data + 1, size - 1); break;
    case 2: FuzzRecordRoundTrip<Loader::WorkshopSettings>(data + 1, size - 1); break;
    case 3: FuzzRecordRoundTrip<Loader::Tag>(data + 1, size - 1); break;
    default: FuzzRecordRoundTrip<game::AuthorProfile>(data + 1, size - 1); break;
  }
  return 0;
}
