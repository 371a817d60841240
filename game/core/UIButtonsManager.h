#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/object/Behaviour.h"

namespace game {

// The on-screen game buttons bound to signal sources. So far only the table of saves
// whose buttons are bound (contraption name to button count), which clearing resets.
class UIButtonsManager : public engine::Behaviour {
 public:
  static inline std::map<std::string, int32_t> bindedSaves;
};

}  // namespace game
