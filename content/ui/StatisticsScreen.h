#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class StatisticsManager;
}

namespace content {

// Statistic ids: bodies count their death under their own (a plain character's is the
// default), bosses record their defeat under theirs.
inline constexpr int kBrellowStatistic = 0;
inline constexpr int kAcidBrellowStatistic = 1;
inline constexpr int kGrapeBrellowStatistic = 2;
inline constexpr int kPumpedBrellowStatistic = 3;
inline constexpr int kPatrolZombieStatistic = 5;
inline constexpr int kShadowKeeperStatistic = 4;
inline constexpr int kHalloweenBossStatistic = 6;
inline constexpr int kMoonBossStatistic = 7;

inline constexpr const char* kStatisticLine = "Statistic Line";

// The scene's statistics service with the game's statistics, and its page centred on
// `canvas`: destroyed characters and defeated bosses, each list with its reset button, and
// a close button. The page starts hidden and refreshes whenever it is shown.
game::StatisticsManager* BuildStatisticsScreen(engine::Transform* canvas);
// The page of the scene's statistics, null when the scene has none.
engine::GameObject* StatisticsPage();

}  // namespace content
