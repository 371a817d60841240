#pragma once
#include <cstdint>

namespace game {
class GlobalVars;
}

namespace content {

inline constexpr int32_t kLogicGateId = 807;
inline constexpr int32_t kComparatorId = 808;
inline constexpr int32_t kAdderId = 809;
inline constexpr int32_t kSubtractorId = 810;
inline constexpr int32_t kMultiplierId = 811;
inline constexpr int32_t kDividerId = 812;
inline constexpr int32_t kNumberCellId = 813;
inline constexpr int32_t kRandomCellId = 814;
inline constexpr int32_t kInterpolatorId = 815;
inline constexpr int32_t kAltimeterId = 816;
inline constexpr int32_t kAngleModuleId = 817;
inline constexpr int32_t kSpeedometerId = 818;
inline constexpr int32_t kRangeFinderId = 819;
inline constexpr int32_t kFireSensorId = 820;
inline constexpr int32_t kLivingSensorId = 821;
inline constexpr int32_t kMetalSensorId = 822;
inline constexpr int32_t kImpactDetectorId = 823;
inline constexpr int32_t kRepeaterId = 824;
inline constexpr int32_t kTimerId = 825;
inline constexpr int32_t kActivatorId = 826;

// The data-cable socket templates, and the logic page: blocks that compute with logic
// values, measuring modules and the devices that give signals.
void RegisterLogicItems();
// Hands the socket templates to the scene's tuning record.
void SetUpLogicSockets(game::GlobalVars& vars);

}  // namespace content
