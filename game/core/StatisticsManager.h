#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/core/StatisticData.h"

namespace game {

// The player's lifetime statistics, kept in the preference store under
// "<type name>_<key>": destroyed characters by kind and defeated bosses. It also fills
// the statistics page's two lists.
class StatisticsManager : public engine::Behaviour {
 public:
  using StatisticType = game::StatisticType;

  std::vector<StatisticData> statistics;
  engine::Ref<engine::GameObject> brellowsContent;
  engine::Ref<engine::GameObject> bossesContent;
  engine::Ref<engine::GameObject> defeatedBossesText;
  engine::Ref<engine::GameObject> defeatedBossesResetButton;
  // A template with a text label; each listed line is a copy.
  engine::Ref<engine::GameObject> textTemplate;
  // id -> preference key; the first entry of an id wins.
  std::map<int, std::string> statisticKeys;

  // The scene's statistics; a later one replaces it.
  static inline StatisticsManager* Instance = nullptr;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;

  void AddValue(int id, int amount);
  void SetDefeatedBoss(int id);
  bool IsBossDefeated(int id) const;
  // Asks first; 0 resets destroyed counts, 1 defeated bosses.
  void ResetStatisticsConfrimation(int typeIndex);
  void ResetStatistics(int typeIndex);
  void UpdateStatisticsUI();
  void InitializeStatistics();
  void ClearContent(engine::GameObject* content);
  void CreateTextElement(engine::GameObject* parentContent, const std::string& text);

  static std::string PreferenceKey(StatisticType type, const std::string& key);

 private:
  const std::string* KeyOf(int id) const;
  bool FillDestroyedCounts();
  bool FillDefeatedBosses();
};

}  // namespace game
