#pragma once
#include <cstdint>

namespace game {
class GlobalVars;
}

namespace content {

inline constexpr int32_t kLogicGateId = 901;
inline constexpr int32_t kComparatorId = 902;
inline constexpr int32_t kAdderId = 903;
inline constexpr int32_t kSubtractorId = 904;
inline constexpr int32_t kMultiplierId = 905;
inline constexpr int32_t kDividerId = 906;
inline constexpr int32_t kNumberCellId = 907;
inline constexpr int32_t kRandomCellId = 908;
inline constexpr int32_t kInterpolatorId = 909;
inline constexpr int32_t kAltimeterId = 910;
inline constexpr int32_t kAngleModuleId = 911;
inline constexpr int32_t kSpeedometerId = 912;
inline constexpr int32_t kRangeFinderId = 913;
inline constexpr int32_t kFireSensorId = 914;
inline constexpr int32_t kLivingSensorId = 915;
inline constexpr int32_t kMetalSensorId = 916;
inline constexpr int32_t kImpactDetectorId = 917;
inline constexpr int32_t kRepeaterId = 918;
inline constexpr int32_t kTimerId = 919;
inline constexpr int32_t kActivatorId = 920;

// The data-cable socket templates, and the logic page: blocks that compute with logic
// values, measuring modules and the devices that give signals.
void RegisterLogicItems();
// Hands the socket templates to the scene's tuning record.
void SetUpLogicSockets(game::GlobalVars& vars);

}  // namespace content
