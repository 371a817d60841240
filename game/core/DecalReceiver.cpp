/*
 * Places decals on a surface and keeps handles to them in order of arrival, so that going over the
 * limit drops the front one.
 */
#include "game/core/DecalReceiver.h"

#include <algorithm>

#include "engine/object/Time.h"
#include "game/core/ActionManager.h"
#include "game/core/Utility.h"
#include "game/masking/MaskUtility.h"

namespace game {

void DecalReceiver::Reflect(engine::ComponentType& t) {
  t.Op("SetSpriteRenderer", &DecalReceiver::SetSpriteRenderer);
}

void DecalReceiver::AddDecal(const engine::GameObject* decal, engine::Vec2 position) {
  const float now = engine::Time::time();
  if (now < nextAllowedTime) return;
  // The cooldown starts before the placement is tried, so a call that places nothing still uses it
  // up.
  nextAllowedTime = now + COOLDOWN;
  engine::GameObject* placed =
      Utility::SetDecal(decal, spriteMask.get(), {position.x, position.y, 0.0f}, 0, engine::Color::white(), false);
  if (!placed) return;
  decals.push_back(placed);
  if (static_cast<int>(decals.size()) <= MAX_DECALS) return;
  engine::GameObject* oldest = decals.front().get();
  decals.erase(decals.begin());
  // An empty handle still counted towards the limit; taking it out of the list is enough.
  if (!oldest) return;
  // The decal leaves the shared debris list before it is destroyed, so that no handle to it stays
  // behind there.
  if (ActionManager* registry = ActionManager::Instance()) {
    auto& debris = registry->createdDebris;
    auto it = std::find(debris.begin(), debris.end(), engine::Ref<engine::GameObject>(oldest));
    if (it != debris.end()) debris.erase(it);
  }
  engine::Object::Destroy(oldest);
}

void DecalReceiver::SetSpriteRenderer(engine::SpriteRenderer* renderer) {
  if (spriteMask) spriteMask->spriteRenderer = renderer;
}

void DecalReceiver::UpdateSpriteMask(std::shared_ptr<engine::Sprite> sprite) {
  if (!spriteMask) return;
  spriteMask->maskSprite = sprite;
  MaskUtility::SetSprite(spriteMask->GetMaterial().get(), sprite.get());
}

}  // namespace game
