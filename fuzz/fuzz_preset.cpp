#include <cstddef>
#include <cstdint>

#include "RecordRoundTrip.h"
#include "game/photo/PhotoModePresetData.h"

// The input is the photo preset file (photo-mode-preset.json).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRecordRoundTrip<game::PhotoModePresetData>(data, size);
  return 0;
}
