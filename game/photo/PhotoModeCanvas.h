#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// Marks a canvas, and every canvas under it, as part of photo mode: it stays visible
// while the game's interface is hidden.
class PhotoModeCanvas : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "PhotoModeCanvas";
};

}  // namespace game
