/*
 * Spawns copies of a decal template on masked objects. SetDecal does the work: it instantiates the
 * template, hands the copy the target's mask, sorts and optionally tints it, parents it to the
 * mask and lists it in the action manager's createdDebris. TrySetDecal reaches it through whatever
 * object carries a Mask, and SetDecalOnClothes calls it for each worn cloth that has a mask,
 * tearing the cloth as well when asked.
 */
#include "engine/object/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ActionManager.h"
#include "game/core/ICloth.h"
#include "game/core/ILiving.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/RefAs.h"
#include "game/core/Utility.h"
#include "game/masking/Mask.h"
#include "game/masking/MaskedSprite.h"

namespace game {

namespace {
// Tears made by wounds on worn clothes are this many texels across each way.
constexpr engine::Vec2 kClothWoundRipRadius{2.0f, 2.0f};

// A layer of 0 means none was chosen: the decal then goes one step above the mask's own sprite,
// order 5 over a sprite at 4, and joins its sorting layer. An explicit layer changes only the
// order and leaves the copy's sorting layer as it is.
void SortAbove(engine::SpriteRenderer* renderer, const Mask& mask, int layer) {
  if (layer != 0) {
    renderer->sortingOrder = layer;
  } else if (mask.spriteRenderer) {
    renderer->sortingOrder = mask.spriteRenderer->sortingOrder + 1;
    renderer->SetSortingLayerID(mask.spriteRenderer->sortingLayerID());
  }
}
}  // namespace

engine::GameObject* Utility::SetDecal(const engine::GameObject* decal, Mask* mask, engine::Vec3 position, int layer,
                                      engine::Color newColor, bool changeColor) {
  if (engine::IsNull(decal) || engine::IsNull(mask)) return nullptr;
  engine::GameObject* copy = engine::Instantiate(decal, position, engine::Quaternion::identity());
  if (auto* masked = copy->GetComponent<MaskedSprite>()) {
    // ApplyMask takes no argument, so the mask has to be stored first.
    masked->Mask = mask;
    masked->ApplyMask();
  }
  if (auto* renderer = copy->GetComponent<engine::SpriteRenderer>()) {
    SortAbove(renderer, *mask, layer);
    if (changeColor) renderer->color = newColor;
  }
  copy->transform()->SetParent(mask->transform(), true);
  // Debris only, not the undo order: a decal goes with its surface or with the debris.
  if (ActionManager* registry = ActionManager::Instance()) registry->createdDebris.push_back(copy);
  return copy;
}

// True means the receiver carries a Mask, not that a copy was made: a null decal still gives true.
bool Utility::TrySetDecal(const engine::GameObject* decal, engine::GameObject* decalReceiver, engine::Vec3 position,
                          int layer, engine::Color newColor, bool changeColor) {
  if (engine::IsNull(decalReceiver)) return false;
  Mask* mask = decalReceiver->GetComponent<Mask>();
  if (!mask) return false;
  SetDecal(decal, mask, position, layer, newColor, changeColor);
  return true;
}

void Utility::SetDecalOnClothes(PhysicalBehaviour* wearablePb, engine::Vec2 position, engine::Color newColor,
                                bool changeColor, bool ripCloth) {
  if (engine::IsNull(wearablePb) || wearablePb->wearedClothes.empty()) return;
  // Tearing may not change the list, but a copy keeps the walk safe whatever a cloth does.
  std::vector<engine::Ref<ICloth>> clothes;
  for (const auto& entry : wearablePb->wearedClothes) clothes.emplace_back(RefAs<ICloth>(entry));
  const ILiving* living = RefAs<ILiving>(wearablePb->living);
  const engine::GameObject* woundDecal = living ? living->WoundDecal() : nullptr;
  for (const auto& entry : clothes) {
    ICloth* cloth = entry.get();
    if (!cloth) continue;
    if (Mask* mask = cloth->ClothMask(); woundDecal && mask) {
      const engine::SpriteRenderer* renderer = cloth->ClothRenderer();
      // Without a renderer the order is 1, since 0 would make SortAbove take the order from the
      // mask.
      int layer = renderer ? renderer->sortingOrder + 1 : 1;
      SetDecal(woundDecal, mask, {position.x, position.y, 0.0f}, layer, newColor, changeColor);
    }
    if (ripCloth) cloth->RipCloth(position, kClothWoundRipRadius, false);
  }
}

}  // namespace game
