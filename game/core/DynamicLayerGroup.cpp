/*
 * Moves a group of sprites to a new sorting order by shifting each by the same amount as the main
 * one; without a main sprite nothing changes.
 */
#include "game/core/DynamicLayerGroup.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void DynamicLayerGroup::Reflect(engine::ComponentType& t) { t.Op("SetLayer", &DynamicLayerGroup::SetLayer); }

void DynamicLayerGroup::SetLayer(int newLayer) {
  engine::SpriteRenderer* main = mainSpriteRenderer.get();
  if (!main) return;
  int oldLayer = main->sortingOrder;
  // With main at 5 and another at 7, SetLayer(20) gives 20 and 22.
  for (const engine::Ref<engine::SpriteRenderer>& r : spriteRenderers)
    if (engine::SpriteRenderer* renderer = r.get(); renderer && renderer != main)
      renderer->sortingOrder = newLayer + (renderer->sortingOrder - oldLayer);
  main->sortingOrder = newLayer;
}

}  // namespace game
