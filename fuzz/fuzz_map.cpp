#include <cstddef>
#include <cstdint>

#include "RecordRoundTrip.h"
#include "game/editors/MapData.h"

// The input is a custom map file (Maps/*.bmap), as the menu, the map loader, the editor,
// file intake and the workshop read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRecordRoundTrip<game::MapData>(data, size);
  return 0;
}
