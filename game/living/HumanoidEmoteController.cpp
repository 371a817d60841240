/*
 * Shows one face emote at a time and keeps a masked emote's pixels cut out of the head until it
 * ends. SetEmote ends the running emote, shows the new face object and, if it has a mask, runs
 * TextureMaskOperation at once or after a short wait. The two removed-pixel lists carry the cut to
 * StopCurrentEmote, which puts it back, so a new cut has to follow a restore.
 */
#include "game/living/LivingBehaviour.h"
#include "game/living/HumanoidEmoteController.h"

#include "game/living/Bone.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

namespace {
// Real seconds a masked emote waits for a head whose pictures are not made yet.
constexpr double kMaskDelaySeconds = 0.1;

engine::SpriteRenderer* BoneRenderer(const WoundBehaviour& wounds) {
  return wounds.bone ? wounds.bone->spriteRenderer.get() : nullptr;
}
}  // namespace

// LivingBehaviour::Awake fills the link; the component lookup finds the wounds while it is still
// unset.
WoundBehaviour* HumanoidEmoteController::HeadWounds() const {
  LivingBehaviour* main = humanoidBehaviour ? humanoidBehaviour->mainLivingBehaviour.get() : nullptr;
  if (!main) return nullptr;
  return main->woundBehaviour ? main->woundBehaviour.get() : main->GetComponent<WoundBehaviour>();
}

void HumanoidEmoteController::SetEmote(int32_t id) {
  if (id < 0 || id >= static_cast<int32_t>(emotes.size())) return;
  LivingBehaviour* main = humanoidBehaviour ? humanoidBehaviour->mainLivingBehaviour.get() : nullptr;
  if (main && main->isDead) return;
  StopCurrentEmote(false);
  // Set after the stop, which resets the id to -1. A stop entry, or one without an object, leaves
  // its id here while currentEmote stays empty.
  currentEmoteID = id;
  const Emote& entry = emotes[static_cast<size_t>(id)];
  if (entry.isStopEmote || !entry.emoteObject) return;
  entry.emoteObject->SetActive(true);
  currentEmote = entry;
  if (!entry.mask) return;
  WoundBehaviour* wounds = HeadWounds();
  if (!wounds) return;
  if (wounds->physicalBehaviour) TextureMaskOperation(wounds, entry);
  else if (gameObject()->activeInHierarchy()) StartCoroutine(DelayedTextureMaskOperation(wounds, entry));
}

// Takes the emote by value because the routine outlives the SetEmote call. The reference is tested
// again after the wait, since the head may be gone by then.
engine::Routine HumanoidEmoteController::DelayedTextureMaskOperation(engine::Ref<WoundBehaviour> woundBehaviour,
                                                                     Emote selectedEmote) {
  co_await engine::wait::SecondsRealtime(kMaskDelaySeconds);
  if (woundBehaviour) TextureMaskOperation(woundBehaviour.get(), selectedEmote);
}

void HumanoidEmoteController::TextureMaskOperation(WoundBehaviour* woundBehaviour, const Emote& selectedEmote) {
  // The wound textures and sprites are made once, before the first cut; later masks work on the
  // same ones.
  if (!createdEditableSprite) {
    woundBehaviour->CreateTextures();
    woundBehaviour->CreateSprite();
    woundBehaviour->CreateBoneSprite();
    createdEditableSprite = true;
  }
  engine::SpriteRenderer* skin =
      woundBehaviour->physicalBehaviour ? woundBehaviour->physicalBehaviour->spriteRenderer.get() : nullptr;
  if (!skin) skin = woundBehaviour->GetComponent<engine::SpriteRenderer>();
  if (skin) TextureMaskOps::RemoveByMask(skin, selectedEmote.mask.get(), removedHeadPixels);
  if (engine::SpriteRenderer* bone = BoneRenderer(*woundBehaviour))
    TextureMaskOps::RemoveByMask(bone, selectedEmote.mask.get(), removedBonePixels);
}

void HumanoidEmoteController::StopCurrentEmote(bool fromDeath) {
  // An emote with keepOnDeath survives death, and its cut pixels stay out with it.
  if (!currentEmote.emoteObject || (fromDeath && currentEmote.keepOnDeath)) return;
  currentEmoteID = -1;
  currentEmote.emoteObject->SetActive(false);
  currentEmote = Emote{};
  if (removedHeadPixels.empty()) return;
  if (WoundBehaviour* wounds = HeadWounds()) {
    engine::SpriteRenderer* skin = wounds->physicalBehaviour ? wounds->physicalBehaviour->spriteRenderer.get()
                                                             : wounds->GetComponent<engine::SpriteRenderer>();
    if (skin) TextureMaskOps::Restore(skin, removedHeadPixels);
    if (engine::SpriteRenderer* bone = BoneRenderer(*wounds)) TextureMaskOps::Restore(bone, removedBonePixels);
  }
  removedHeadPixels.clear();
  removedBonePixels.clear();
}

}  // namespace game
