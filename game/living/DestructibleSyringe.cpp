/*
 * Handles the breaking of a syringe item. Damage of whatever size leads to one burst, which copies
 * the needle's effect component onto connector objects in range, spawns a tinted particle splash
 * and a sound, and destroys the item last. A missing particle or sound is skipped and the rest
 * still happens.
 */
#include "game/living/DestructibleSyringe.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "game/core/AudioManager.h"
#include "game/core/Utility.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/SharpConnector.h"

namespace game {

namespace {
constexpr float kSplashScale = 3.0f;
constexpr float kDarkShade = 0.7f;
}  // namespace

std::array<engine::Collider2D*, 64> DestructibleSyringe::_overlapBuffer{};

void DestructibleSyringe::Awake() { sharpBehaviour = GetComponent<SharpBehaviour>(); }

// The syringe breaks but never stops the shot.
bool DestructibleSyringe::TakeDamage(engine::Vec2, float) {
  SpreadEffect();
  return false;
}

void DestructibleSyringe::SpreadEffect() {
  // Without a sharp part of the syringe type that holds an effect, nothing happens at all: the
  // item is not destroyed either.
  if (!sharpBehaviour || sharpBehaviour->sharpType != SharpType::Syringe || !sharpBehaviour->syringeBehaviour) return;
  engine::Vec3 at = transform()->position();
  std::vector<engine::Collider2D*> found = engine::Physics2D::OverlapCircleAll({at.x, at.y}, SPREAD_RADIUS);
  // With 80 colliders found, the first 64 are handled. The buffer is shared, so only the entries
  // below count belong to this query.
  size_t count = std::min(found.size(), _overlapBuffer.size());
  std::copy_n(found.begin(), count, _overlapBuffer.begin());
  for (size_t i = 0; i < count; ++i) {
    engine::Collider2D* collider = _overlapBuffer[i];
    if (!collider || collider->isTrigger() || collider->gameObject() == gameObject()) continue;
    if (collider->gameObject()->GetComponent<SharpConnector>())
      Utility::CopyComponent(sharpBehaviour->syringeBehaviour.get(), collider->gameObject());
  }
  engine::Vec3 flat{at.x, at.y, 0.0f};
  if (particle) {
    engine::GameObject* splash = engine::Instantiate(particle.get(), flat, engine::Quaternion::identity());
    if (auto* ps = splash->GetComponent<engine::ParticleSystem>()) {
      splash->transform()->SetLocalScale(splash->transform()->localScale() * kSplashScale);
      ChangeParticleColor(ps, splashColor);
    }
  }
  if (breakSound) AudioManager::SpawnSource(flat, breakSound, 1, 1, 1);
  engine::Object::Destroy(gameObject());
}

void DestructibleSyringe::ChangeParticleColor(engine::ParticleSystem* ps, engine::Color newColor) {
  if (!ps) return;
  // Each channel drops to 70 %: 1.0, 0.5, 0 gives 0.7, 0.35, 0. The start colour keeps the
  // particle system's own alphas, while the trails become opaque.
  engine::Color dark(newColor.r * kDarkShade, newColor.g * kDarkShade, newColor.b * kDarkShade, 1.0f);
  auto& start = ps->main.startColor;
  if (start.mode == engine::GradientPickMode::TwoColors)
    start = engine::MinMaxGradient(newColor.WithAlpha(start.colorMin.a), dark.WithAlpha(start.colorMax.a));
  else
    start = engine::MinMaxGradient(newColor.WithAlpha(start.colorMin.a));
  if (ps->trails.enabled) ps->trails.colorOverLifetime = engine::MinMaxGradient(newColor.WithAlpha(1.0f), dark);
}

}  // namespace game
