#pragma once
#include <memory>

#include "engine/base/Vec2.h"

namespace engine {
class Material;
class Sprite;
class Texture;
class Transform;
}  // namespace engine

namespace game {

class IMask;

// Writers of the single-mask shader properties. Each takes the target material first
// and ignores a null material or sprite.
class MaskUtility {
 public:
  static void SetTex(engine::Material* material, const std::shared_ptr<engine::Texture>& texture);
  static void SetSprite(engine::Material* material, const engine::Sprite* sprite);
  static void SetSprite(engine::Material* material, const IMask& mask);
  static void SetTransform(engine::Material* material, const engine::Sprite* sprite, const engine::Transform* transform);
  static void SetTransform(engine::Material* material, const IMask& mask);
  static void SetPosition(engine::Material* material, const IMask& mask);
  static void SetScale(engine::Material* material, const IMask& mask);
  static void SetRotation(engine::Material* material, const IMask& mask);
  static void SetPosition(engine::Material* material, engine::Vec2 pos);
  static void SetScale(engine::Material* material, const engine::Sprite* sprite, engine::Vec2 scale);
  // Taken directly as world units per mask texel.
  static void SetScale(engine::Material* material, engine::Vec2 scale);
  static void SetDeg(engine::Material* material, float deg);
  static void SetRad(engine::Material* material, float rad);
  static void SetAlphaCutoff(engine::Material* material, float cutoff);

  // The transform's rotation about the view axis: its z angle taken in [0, 360), in radians.
  static float AngleRad(const engine::Transform* transform);
  // World units per texel of the sprite under the transform's lossy scale.
  static engine::Vec2 ScalePerTexel(const engine::Sprite* sprite, const engine::Transform* transform);
};

}  // namespace game
