#include "game/items/devices/DestructibleTerrain.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/DestructibleWorld.h"
#include "game/core/ItemAPI.h"

namespace game {

namespace {
engine::Texture2D* TextureOf(const engine::Behaviour& b) {
  auto* renderer = b.GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderer->sprite) return nullptr;
  return renderer->sprite->texture().get();
}
}  // namespace

void DestructibleTerrain::Awake() {
  if (engine::Texture2D* texture = TextureOf(*this); texture && texture->isReadable())
    startPixels_ = texture->GetPixels32();
  DestructibleWorld::TryAddDestructibleTerrain(this);
}

void DestructibleTerrain::Restore() {
  engine::Texture2D* texture = TextureOf(*this);
  if (!texture || startPixels_.empty()) return;
  if (!texture->SetPixels32(startPixels_)) {
    engine::Log::Error("DestructibleTerrain \"" + gameObject()->name + "\": the texture changed size, not restored");
    return;
  }
  texture->Apply();
  ItemAPI::GenerateCollision(gameObject(), true);
}

}  // namespace game
