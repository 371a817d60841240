#pragma once
#include <vector>

#include "game/tools/WireTool.h"

namespace game {
class PinTool;
}

namespace content {

// Template names of what the player's tools put into the world.
inline constexpr const char* kPinTemplate = "Pin";
inline constexpr const char* kUnbreakablePinTemplate = "Unbreakable Pin";
inline constexpr const char* kRemovalHandleTemplate = "Removal Handle";

// The cable kinds in the order of their saved ids; new kinds go at the end.
enum class CableKind { Weld, Rope, Spring, Signal, Data, Bandage, Phase, Pipe };

// Registers the pin, handle and cable templates (once per run).
void RegisterToolTemplates();
// The cable tool's list, one entry per CableKind.
std::vector<game::Wire> CableKinds();
// Gives the pin tool its two pins.
void SetUpPinTool(game::PinTool& tool);

}  // namespace content
