#include <cstddef>
#include <cstdint>

#include "RecordRoundTrip.h"
#include "game/core/ContraptionData.h"

// The input is a saved contraption file (Saves/*.bsave), as the preloader, the contraption
// page, file intake and the workshop read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRecordRoundTrip<game::ContraptionData>(data, size);
  return 0;
}
