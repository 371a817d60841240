#include "game/living/ClothBehaviour.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/masking/MaskUtility.h"

namespace game {

namespace {
// Clothes within this distance of a multi-tear's point are torn.
constexpr float kMultiRipRadius = 0.05f;
}  // namespace

ClothBehaviour::ClothBehaviour(const ClothBehaviour& other)
    : Behaviour(other), clothID(other.clothID), wearableObjects(other.wearableObjects),
      physicalBehaviour(other.physicalBehaviour), spriteRenderer(other.spriteRenderer), spriteMask(other.spriteMask),
      isWeared(other.isWeared) {}

ClothBehaviour& ClothBehaviour::operator=(const ClothBehaviour& other) {
  Behaviour::operator=(other);
  clothID = other.clothID;
  wearableObjects = other.wearableObjects;
  physicalBehaviour = other.physicalBehaviour;
  spriteRenderer = other.spriteRenderer;
  spriteMask = other.spriteMask;
  isWeared = other.isWeared;
  return *this;
}

void ClothBehaviour::Awake() {
  physicalBehaviour = GetComponent<PhysicalBehaviour>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (auto* mask = GetComponent<Mask>()) spriteMask = mask;
}

void ClothBehaviour::Start() { CreateRippedTextures(); }

void ClothBehaviour::CreateRippedTextures() {
  rippedColor = engine::Color::clear();
  if (!spriteRenderer || !spriteRenderer->sprite || !spriteRenderer->sprite->texture()) return;
  const engine::Sprite& sprite = *spriteRenderer->sprite;
  const engine::Texture2D& source = *sprite.texture();
  if (!source.isReadable()) return;
  engine::Rect r = sprite.rect();
  engine::RectInt rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                       static_cast<int>(r.height)};
  auto start = engine::Texture2D::CopyRegion(source, rect);
  auto ripped = engine::Texture2D::CopyRegion(source, rect);
  if (!start || !ripped) return;
  for (auto* t : {start.value().get(), ripped.value().get()}) {
    t->SetFilterMode(source.filterMode());
    t->SetWrapMode(source.wrapMode());
    t->Apply(false);
  }
  startTexture = start.value();
  rippedTexture = ripped.value();
  pixelsPerUnit = sprite.pixelsPerUnit();
}

void ClothBehaviour::RipCloth(engine::Vec2 position, engine::Vec2 radius, bool multiRip) {
  if (!Settings::isClothingDamage) return;
  if (!multiRip) {
    Paint(Utility::GetPixelPosition(spriteRenderer.get(), transform(), {position.x, position.y, 0.0f}), radius);
    return;
  }
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(position, kMultiRipRadius))
    if (auto* cloth = collider->gameObject()->GetComponent<ClothBehaviour>()) cloth->RipCloth(position, radius, false);
}

void ClothBehaviour::Paint(engine::Vec2 uv, engine::Vec2 radius) {
  if (!rippedTexture) return;
  const int w = rippedTexture->width(), h = rippedTexture->height();
  const int cx = engine::Mathf::FloorToInt(uv.x * w), cy = engine::Mathf::FloorToInt(uv.y * h);
  const int ry = engine::Mathf::CeilToInt(radius.y), rx = engine::Mathf::CeilToInt(radius.x);
  for (int i = -ry; i <= ry; ++i) {
    // A zero height is one row, not a division by zero.
    float a = ry > 0 ? static_cast<float>(i) / ry : 0.0f;
    float half = rx * std::sqrt(std::fmax(0.0f, 1.0f - a * a));
    for (int j = engine::Mathf::CeilToInt(-half); j <= engine::Mathf::FloorToInt(half); ++j) {
      int x = cx + j, y = cy + i;
      if (x >= 0 && x < w && y >= 0 && y < h) rippedTexture->SetPixel(x, y, rippedColor);
    }
  }
  rippedTexture->Apply(false);
  CreateRippedSprite();
  UpdateMask();
}

void ClothBehaviour::CreateRippedSprite() {
  if (rippedSprite || !rippedTexture || !spriteRenderer) return;
  engine::Vec2 pivot{0.5f, 0.5f};
  if (spriteRenderer->sprite) pivot = spriteRenderer->sprite->normalizedPivot();
  rippedSprite = engine::Sprite::Create(
      rippedTexture, {0, 0, static_cast<float>(rippedTexture->width()), static_cast<float>(rippedTexture->height())},
      pivot, pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f);
  if (rippedSprite) spriteRenderer->sprite = rippedSprite;
}

void ClothBehaviour::UpdateMask() {
  if (!spriteMask || !physicalBehaviour || !physicalBehaviour->spriteRenderer) return;
  auto sprite = physicalBehaviour->spriteRenderer->sprite;
  if (physicalBehaviour->isMod) spriteMask->ForceUpdateMask(sprite);
  else MaskUtility::SetSprite(spriteMask->GetMaterial().get(), sprite.get());
}

}  // namespace game
