#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class MoonBoss;

// One of the sleds that hold up the moon boss's field. Its hits also wear the boss
// down; when it dies it falls off and drops through the ground it first touches.
class MoonBossSled : public engine::Behaviour {
 public:
  // Ground that a fallen sled falls through.
  static constexpr int kGroundLayer = 8;

  engine::Ref<engine::Collider2D> col;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float health = 0;
  engine::Ref<MoonBoss> bossBehaviour;
  bool isDead = false;
  bool isDamageCooldown = false;
  float fallGravity = 2.5f;
  engine::Vec2 fallImpulse{2.5f, 4.5f};
  engine::Vec2 fallTorque{-180, 180};

  static void Reflect(engine::ComponentType& t);

  void Init(float hp, MoonBoss* boss);
  void TakeDamage(int damage);

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void Fall();
};

}  // namespace game
