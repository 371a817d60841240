#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kSwingDoorId = 1101;
// The strange cube sealed in a map's hidden bunker: never in the spawn menu, and never
// saved once the bunker is open.
inline constexpr int32_t kStrangeCubeId = 79236;
inline constexpr const char* kStrangeCube = "Strange Cube";

// The swing door (props page): activation opens and shuts it, a hard push from its
// knock side bursts it open. And the bunker's strange cube, locked out of the spawn menu.
void RegisterDoors();

}  // namespace content
