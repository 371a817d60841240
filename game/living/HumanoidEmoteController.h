#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "game/core/TextureMaskOps.h"

namespace game {

class HumanoidBehaviour;
class WoundBehaviour;

// A body's face emotes: a face object shown over the head, and, where the face must be
// reshaped, a mask that cuts pixels out of the head's skin and bone while it shows.
class HumanoidEmoteController : public engine::Behaviour {
 public:
  struct Emote {
    std::string name;
    // Shown while the emote runs; none for an emote without one.
    engine::Ref<engine::GameObject> emoteObject;
    // This entry only ends the current emote.
    bool isStopEmote = false;
    bool keepOnDeath = false;
    std::shared_ptr<engine::Sprite> mask;
  };

  engine::Ref<HumanoidBehaviour> humanoidBehaviour;
  std::vector<Emote> emotes;
  // The emote shown now; without an object when none.
  Emote currentEmote;
  // The id last set; -1 when ended.
  int32_t currentEmoteID = -1;
  std::vector<TextureMaskOps::PixelData> removedHeadPixels;
  std::vector<TextureMaskOps::PixelData> removedBonePixels;
  bool createdEditableSprite = false;

  void SetEmote(int32_t id);
  void StopCurrentEmote(bool fromDeath);
  void TextureMaskOperation(WoundBehaviour* woundBehaviour, const Emote& selectedEmote);
  engine::Routine DelayedTextureMaskOperation(engine::Ref<WoundBehaviour> woundBehaviour, Emote selectedEmote);

 private:
  WoundBehaviour* HeadWounds() const;
};

}  // namespace game
