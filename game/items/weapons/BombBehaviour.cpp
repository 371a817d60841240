#include "game/items/weapons/BombBehaviour.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

void BombBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("UpdateTimerValue", &BombBehaviour::UpdateTimerValue);
}

void BombBehaviour::UpdateTimerValue() {
  if (parameterBehaviour) timerValue = engine::Mathf::RoundToInt(parameterBehaviour->_float);
  UpdateTimerDisplay();
}

// Whole minutes, a colon and two-digit seconds.
void BombBehaviour::UpdateTimerDisplay() {
  if (!timerText) return;
  int minutes = timerValue / 60, seconds = std::abs(timerValue % 60);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
  timerText->text = text;
}

}  // namespace game
