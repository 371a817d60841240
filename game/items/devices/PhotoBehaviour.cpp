/*
 * Gives a photo card its picture and turns that picture into base64 text and back. SetSprite swaps
 * the picture and marks it as changed, and GetImageBase64 writes text only for a changed one.
 * SetImageBase64 goes the other way: it decodes, calls SetSprite and then GenerateCollision, which
 * has to come last because it sizes the box from the new sprite.
 */
#include "game/items/devices/PhotoBehaviour.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Texture2D.h"
#include "game/core/Utility.h"

namespace game {

void PhotoBehaviour::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!collider) collider = GetComponent<engine::BoxCollider2D>();
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

void PhotoBehaviour::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (spriteRenderer) spriteRenderer->sprite = std::move(sprite);
  isSpriteChanged = true;
}

void PhotoBehaviour::GenerateCollision() {
  if (collider) engine::Object::DestroyImmediate(collider.get());
  collider = gameObject()->AddComponent<engine::BoxCollider2D>();
  const engine::Sprite* sprite = spriteRenderer ? spriteRenderer->sprite.get() : nullptr;
  // Pixels over pixels per unit give the size in world units: a 572 by 828 picture at 100 per unit
  // gets a 5.72 by 8.28 box. Without a sprite the new box keeps its default size.
  if (sprite) collider->SetSize(sprite->rect().size() / sprite->pixelsPerUnit());
}

std::string PhotoBehaviour::GetImageBase64() const {
  if (!isSpriteChanged || !spriteRenderer || !spriteRenderer->sprite || !spriteRenderer->sprite->texture()) return "";
  auto text = Utility::TextureToBase64(*spriteRenderer->sprite->texture(), kJpgQuality);
  if (!text) {
    engine::Log::Warning("Photo picture could not be encoded: " + text.error());
    return "";
  }
  return *text;
}

void PhotoBehaviour::SetImageBase64(const std::string& base64) {
  // A saved photo whose picture never changed has no text: it keeps its template's.
  if (base64.empty()) return;
  auto texture = Utility::TextureFromBase64(base64);
  if (!texture) {
    engine::Log::Warning("Photo picture could not be read: " + texture.error());
    return;
  }
  SetSprite(Utility::CreateSpriteFromTexture(*texture, kPixelsPerUnit, false));
  GenerateCollision();
}

}  // namespace game
