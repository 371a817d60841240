/*
 * Picks one colour as the object wakes and hands that same colour to the sprites and to the
 * breaking behaviour, so that they match.
 */
#include "game/core/RandomColor.h"

#include "engine/base/Random.h"

namespace game {

void RandomColor::Awake() {
  // A template without colours has nothing to pick.
  if (colors.empty()) return;
  engine::Color color = colors[engine::Random::Range(0, static_cast<int>(colors.size()))];
  // The single renderer counts only while the array is empty.
  if (spriteRendererArray.empty()) {
    if (engine::SpriteRenderer* renderer = spriteRenderer.get()) renderer->color = color;
  } else {
    for (const engine::Ref<engine::SpriteRenderer>& r : spriteRendererArray)
      if (engine::SpriteRenderer* renderer = r.get()) renderer->color = color;
  }
  if (DestructionBehaviour* breaking = destructionBehaviour.get()) breaking->changedParticleColor = color;
}

}  // namespace game
