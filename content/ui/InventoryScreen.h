#pragma once
#include <vector>

#include "game/core/ItemData.h"

namespace game {
class Inventory;
}

namespace content {

// The spawn menu of a sandbox scene: a panel along the left edge with a tab per
// catalogue category, a scrolling grid of cells (picture and name) on each page, a
// mirror switch for the spawn side and a button that folds the panel away; plus the
// description line at the top of the screen. The first page is open.
game::Inventory* BuildInventoryScreen(const std::vector<game::ItemData::Ptr>& items);

}  // namespace content
