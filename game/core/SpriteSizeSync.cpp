/*
 * Each late update sets the renderer's size to the one read at Awake times the transform's local x
 * and y scale: (2, 1) at scale 3 gives (6, 3).
 */
#include "game/core/SpriteSizeSync.h"

namespace game {

void SpriteSizeSync::Awake() {
  if (engine::SpriteRenderer* renderer = spriteRenderer.get()) startSize = renderer->size;
}

void SpriteSizeSync::OnScaleChanged() {
  engine::SpriteRenderer* renderer = spriteRenderer.get();
  engine::Transform* main = mainTransform.get();
  if (!renderer || !main) return;
  engine::Vec3 scale = main->localScale();
  renderer->size = {startSize.x * scale.x, startSize.y * scale.y};
}

}  // namespace game
