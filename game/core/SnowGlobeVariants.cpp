/*
 * Switches an item to its second look through an operation registered by name; nothing here
 * switches it back.
 */
#include "game/core/SnowGlobeVariants.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void SnowGlobeVariants::Reflect(engine::ComponentType& t) {
  t.Op("SetSecondVariant", &SnowGlobeVariants::SetSecondVariant);
}

void SnowGlobeVariants::SetSecondVariant() {
  engine::SpriteRenderer* renderer = _spriteRenderer.get();
  // Without a renderer nothing changes, so the objects and the sprite stay in step.
  if (!renderer) return;
  if (engine::GameObject* first = firstVariantGameObject.get()) first->SetActive(false);
  if (engine::GameObject* second = secondVariantGameObject.get()) second->SetActive(true);
  renderer->sprite = secondVariantTexture;
}

}  // namespace game
