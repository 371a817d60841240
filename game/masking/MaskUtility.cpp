/*
 * Writes what the mask shaders need into a material: the sprite's texture and rectangle, the
 * mask's position, scale and angle, and the cut-off. SetSprite covers the picture and SetTransform
 * the whole placement, while the narrower setters change one value; the IMask overloads read from
 * the mask and pass the values on. Scales taken with a sprite are divided by its pixels per unit,
 * and angles go out in radians. The setters skip a null material.
 */
#include "game/masking/MaskUtility.h"

#include <cmath>
#include <numbers>

#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/masking/IMask.h"

namespace game {

namespace {

struct Ids {
  int maskTex = engine::Shader::PropertyToID("_MaskTex");
  int rectMin = engine::Shader::PropertyToID("_RectMin");
  int rectMax = engine::Shader::PropertyToID("_RectMax");
  int position = engine::Shader::PropertyToID("_MaskPosition");
  int scale = engine::Shader::PropertyToID("_MaskScale");
  int angle = engine::Shader::PropertyToID("_MaskAngle");
  int cutoff = engine::Shader::PropertyToID("_AlphaCutoff");
};

const Ids& ids() {
  // Resolved once, on the first ids() call, so the per-frame writes do no lookups by name.
  static const Ids all;
  return all;
}

float PixelsPerUnit(const engine::Sprite& sprite) {
  float ppu = sprite.pixelsPerUnit();
  // A zero or negative value becomes 1, so the divisions by it stay finite and keep the scale's
  // sign.
  return ppu > 0.0f ? ppu : 1.0f;
}

}  // namespace

void MaskUtility::SetTex(engine::Material* material, const std::shared_ptr<engine::Texture>& texture) {
  if (material) material->SetTexture(ids().maskTex, texture);
}

void MaskUtility::SetSprite(engine::Material* material, const engine::Sprite* sprite) {
  if (!material || !sprite) return;
  engine::Rect r = sprite->rect();
  material->SetTexture(ids().maskTex, sprite->texture());
  // The rectangle goes out as two corners: x 64 with width 32 gives 64 and 96.
  material->SetVector(ids().rectMin, {r.x, r.y, 0, 0});
  material->SetVector(ids().rectMax, {r.x + r.width, r.y + r.height, 0, 0});
}

void MaskUtility::SetSprite(engine::Material* material, const IMask& mask) { SetSprite(material, mask.Sprite().get()); }

float MaskUtility::AngleRad(const engine::Transform* transform) {
  // fmod keeps the sign of its input, so -90 stays -90 and the next line makes it 270, about 4.71
  // radians.
  float deg = std::fmod(transform->eulerAngles().z, 360.0f);
  if (deg < 0.0f) deg += 360.0f;
  return deg * std::numbers::pi_v<float> / 180.0f;
}

// World units per texel: a world scale of 2 at 100 pixels per unit gives 0.02. Both pointers are
// dereferenced unchecked, so callers must pass non-null ones.
engine::Vec2 MaskUtility::ScalePerTexel(const engine::Sprite* sprite, const engine::Transform* transform) {
  engine::Vec3 s = transform->lossyScale();
  float ppu = PixelsPerUnit(*sprite);
  return {s.x / ppu, s.y / ppu};
}

void MaskUtility::SetTransform(engine::Material* material, const engine::Sprite* sprite,
                               const engine::Transform* transform) {
  if (!material || !sprite || !transform) return;
  engine::Vec3 p = transform->position();
  engine::Vec3 s = transform->lossyScale();
  float ppu = PixelsPerUnit(*sprite);
  material->SetVector(ids().position, {p.x, p.y, p.z, 0});
  material->SetVector(ids().scale, {s.x / ppu, s.y / ppu, s.z / ppu, 0});
  material->SetFloat(ids().angle, AngleRad(transform));
}

void MaskUtility::SetTransform(engine::Material* material, const IMask& mask) {
  // Sprite() returns a shared_ptr by value; the temporary lives until the call ends, so the raw
  // pointer holds throughout it.
  SetTransform(material, mask.Sprite().get(), mask.Transform());
}

void MaskUtility::SetPosition(engine::Material* material, const IMask& mask) {
  if (!mask.Transform()) return;
  engine::Vec3 p = mask.Transform()->position();
  SetPosition(material, engine::Vec2{p.x, p.y});
}

void MaskUtility::SetScale(engine::Material* material, const IMask& mask) {
  if (!mask.Transform()) return;
  engine::Vec3 s = mask.Transform()->lossyScale();
  SetScale(material, mask.Sprite().get(), engine::Vec2{s.x, s.y});
}

void MaskUtility::SetRotation(engine::Material* material, const IMask& mask) {
  if (material && mask.Transform()) material->SetFloat(ids().angle, AngleRad(mask.Transform()));
}

void MaskUtility::SetPosition(engine::Material* material, engine::Vec2 pos) {
  // Writes z as 0, where SetTransform writes the real z.
  if (material) material->SetVector(ids().position, {pos.x, pos.y, 0, 0});
}

void MaskUtility::SetScale(engine::Material* material, const engine::Sprite* sprite, engine::Vec2 scale) {
  if (!sprite) return;
  float ppu = PixelsPerUnit(*sprite);
  SetScale(material, engine::Vec2{scale.x / ppu, scale.y / ppu});
}

// Writes the value as it is, so it must already be per texel; the overload above does that
// division.
void MaskUtility::SetScale(engine::Material* material, engine::Vec2 scale) {
  if (material) material->SetVector(ids().scale, {scale.x, scale.y, 0, 0});
}

void MaskUtility::SetDeg(engine::Material* material, float deg) {
  SetRad(material, deg * std::numbers::pi_v<float> / 180.0f);
}

void MaskUtility::SetRad(engine::Material* material, float rad) {
  if (material) material->SetFloat(ids().angle, rad);
}

void MaskUtility::SetAlphaCutoff(engine::Material* material, float cutoff) {
  if (material) material->SetFloat(ids().cutoff, cutoff);
}

}  // namespace game
