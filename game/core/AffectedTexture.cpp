/*
 * Erases single pixels of an object's sprite by making them transparent in a texture of the
 * object's own. The first edit makes that copy, and Initialize replays a list of erased pixels
 * through AffectPixel before uploading the result. AffectPixel does not add to the pixels list, so
 * keeping the list complete is left to its caller.
 */
#include "game/core/AffectedTexture.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"

namespace game {

namespace {
engine::Texture2D* OwnTexture(const engine::SpriteRenderer* renderer) {
  return renderer && renderer->sprite ? renderer->sprite->texture().get() : nullptr;
}

bool Inside(int width, int height, engine::Vec2Int p) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
}  // namespace

bool AffectedTexture::EnsureOwnTexture() {
  if (isTextureCopied) return true;
  if (!Utility::CopyTextureWithSprite(GetComponent<engine::SpriteRenderer>())) return false;
  // Set only after a successful copy, so a failed one is tried again at the next edit.
  isTextureCopied = true;
  return true;
}

void AffectedTexture::AffectPixel(engine::Vec2Int pixel, bool apply) {
  if (!EnsureOwnTexture()) return;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  // Read only after EnsureOwnTexture, so that the edit goes to the object's copy and not to the
  // texture it started with.
  engine::Texture2D* texture = OwnTexture(renderer);
  if (!texture || !Inside(texture->width(), texture->height(), pixel)) return;
  engine::Color c = renderer->color;
  c.a = 0.0f;
  texture->SetPixel(pixel.x, pixel.y, c);
}

void AffectedTexture::Initialize(PhysicalBehaviour* pb, std::vector<engine::Vec2Int> affectedPixels) {
  physicalBehaviour = pb;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderer->sprite) return;
  // The own copy covers exactly the sprite's rectangle, so that bounds every point.
  engine::Rect rect = renderer->sprite->textureRect();
  // For a 64 by 32 rectangle the point (63, 31) stays and (64, 0) is dropped.
  std::erase_if(affectedPixels, [&](engine::Vec2Int p) { return !Inside(int(rect.width), int(rect.height), p); });
  // Kept even when the texture cannot be edited, so the next save still carries them.
  pixels = std::move(affectedPixels);
  if (pixels.empty() || !EnsureOwnTexture()) return;
  for (engine::Vec2Int p : pixels) AffectPixel(p, false);
  if (engine::Texture2D* texture = OwnTexture(renderer)) texture->Apply();
}

}  // namespace game
