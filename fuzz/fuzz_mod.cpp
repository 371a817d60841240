#include <cstddef>
#include <cstdint>

#include "RecordRoundTrip.h"
#include "game/core/ModItemData.h"

// The input is a mod or mod pack file (Mods/*.bmod), as the preloader, the inventory, the
// spawner, the item editor, file intake and the workshop read it. A pack's custom
// categories are its members' names for their pages, read with the same record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRecordRoundTrip<game::ModItemData>(data, size);
  return 0;
}
