#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace game {

// One tutorial pop-up: pages of pictures, or an animation that the window's state
// machine plays on a trigger.
struct Tutorial {
  using Ptr = std::shared_ptr<Tutorial>;

  std::vector<std::shared_ptr<engine::Sprite>> images;
  bool isAnimated = false;
  std::string animationTrigger;
};

}  // namespace game
