#pragma once
#include <cstdint>

namespace game {
class GlobalVars;
}

namespace content {

// The data-cable socket templates, and the logic page: blocks that compute with logic
// values, measuring modules and the devices that give signals.
void RegisterLogicItems();
// Hands the socket templates to the scene's tuning record.
void SetUpLogicSockets(game::GlobalVars& vars);

}  // namespace content
