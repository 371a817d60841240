/*
 * Redraws the statistics lists on enable, and does nothing when no manager is registered.
 */
#include "game/core/StatisticsUI.h"

#include "game/core/StatisticsManager.h"

namespace game {

void StatisticsUI::OnEnable() {
  if (StatisticsManager::Instance) StatisticsManager::Instance->UpdateStatisticsUI();
}

}  // namespace game
