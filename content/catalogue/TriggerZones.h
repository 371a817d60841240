#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kKillZoneId = 1110;
inline constexpr int32_t kFireZoneId = 1111;
inline constexpr int32_t kHealZoneId = 1112;
inline constexpr int32_t kZeroGravityZoneId = 1113;
inline constexpr int32_t kPushZoneId = 1114;
inline constexpr int32_t kPullZoneId = 1115;

// Zones the player places (props page): a see-through field that hangs where it is put
// and acts on whatever enters it: removes it, sets it alight, heals it, lets it float,
// pushes it along the zone's down side, or pulls it into the zone's middle.
void RegisterTriggerZones();

}  // namespace content
