#include <cstddef>
#include <cstdint>

#include "RecordRoundTrip.h"
#include "game/scene/AutoSaveData.h"

// The input is an autosave file (*.bautosave), as the menu lists and restores it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRecordRoundTrip<game::AutoSaveData>(data, size);
  return 0;
}
