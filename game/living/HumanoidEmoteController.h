#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace game {

// A body's face emotes. So far only which emote shows; the faces themselves come later.
class HumanoidEmoteController : public engine::Behaviour {
 public:
  // -1 while none shows.
  int32_t currentEmoteID = -1;

  void SetEmote(int32_t id) { currentEmoteID = id; }
  void StopCurrentEmote(bool fromDeath) { currentEmoteID = -1; }
};

}  // namespace game
