/*
 * Assigns one preset sprite when its registered op is called; nothing is picked at random.
 */
#include "game/core/RandomSprite.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void RandomSprite::Reflect(engine::ComponentType& t) { t.Op("TriggerRandomSprite", &RandomSprite::TriggerRandomSprite); }

void RandomSprite::TriggerRandomSprite() {
  if (engine::SpriteRenderer* renderer = spriteRenderer.get()) renderer->sprite = sprite;
}

}  // namespace game
