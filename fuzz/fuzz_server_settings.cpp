#include <cstddef>
#include <cstdint>

#include "RecordRoundTrip.h"
#include "game/core/ServerSettings.h"

// The input is the body of the server settings reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRecordRoundTrip<game::ServerSettings>(data, size);
  return 0;
}
