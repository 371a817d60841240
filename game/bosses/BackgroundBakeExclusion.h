#pragma once
#include <string>

#include "engine/object/Behaviour.h"

namespace game {

// Marks a background object kept out of the baked background, and why.
class BackgroundBakeExclusion : public engine::Behaviour {
 public:
  std::string reason;
};

}  // namespace game
