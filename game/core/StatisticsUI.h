#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// Sits on the statistics page: showing the page refreshes its lists.
class StatisticsUI : public engine::Behaviour {
 public:
  void OnEnable() override;
};

}  // namespace game
