#pragma once
#include <cstdint>
#include <string>

namespace game {

enum class StatisticType : int32_t { DestroyedCount = 0, DefeatedBoss = 1 };

// One lifetime statistic, as the scene lists it.
struct StatisticData {
  StatisticType type = StatisticType::DestroyedCount;
  // The kind's name; also the name of its inline picture.
  std::string key;
  // The number game objects use to refer to the statistic.
  int id = 0;
  // A destroyed-count line is listed only once its count is not 0.
  bool isHidden = false;
};

}  // namespace game
