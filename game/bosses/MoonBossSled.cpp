/*
 * Takes a sled's hits, passes the accepted ones on to the boss, and drops the sled when its health
 * runs out. Init has to come first, because TakeDamage ignores hits while there is no boss or the
 * boss is not fighting. A dead sled falls with its collider on until it touches the ground layer,
 * which switches the collider off.
 */
#include "game/bosses/MoonBossSled.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tweens.h"
#include "game/bosses/BossParts.h"
#include "game/bosses/MoonBoss.h"

namespace game {

void MoonBossSled::Reflect(engine::ComponentType& t) { t.Op("TakeDamage", &MoonBossSled::TakeDamage); }

void MoonBossSled::Init(float hp, MoonBoss* boss) {
  health = hp;
  bossBehaviour = boss;
  col = GetComponent<engine::Collider2D>();
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) spriteRenderer = sprite;
}

void MoonBossSled::TakeDamage(int damage) {
  MoonBoss* boss = bossBehaviour.get();
  if (isDead || !boss || !boss->isFighting || isDamageCooldown) return;
  isDamageCooldown = true;
  engine::Ref<MoonBossSled> self = this;
  // Hits within 0.025 s of an accepted one are ignored, so several calls in one frame count once.
  engine::Tweens::DelayedCall(
      0.025f,
      [self] {
        if (self) self->isDamageCooldown = false;
      },
      true, this);
  health -= static_cast<float>(damage);
  if (!boss->isDead && boss->isFighting) boss->HandleDamage(static_cast<float>(damage), boss->bleedingMultiplier, false);
  BossParts::Flash(spriteRenderer.get(), boss->damageColor, boss->visualDamageTime);
  // With 10 health, a hit of 4 leaves 6 and stops here; another 6 leaves 0 and kills.
  if (health > 0) return;
  isDead = true;
  boss->OnDestroyedSled(this);
  Fall();
}

void MoonBossSled::Fall() {
  gameObject()->SetLayer(BossParts::kFallenLayer);
  if (engine::Collider2D* c = col.get()) c->SetEnabled(true);
  BossParts::Drop(transform(), fallGravity, fallImpulse, fallTorque);
}

void MoonBossSled::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (isDead && other && other->layer() == kGroundLayer && col) col->SetEnabled(false);
}

}  // namespace game
