#include "game/items/weapons/WeaponBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/GlobalVars.h"
#include "game/core/HitParticle.h"
#include "game/core/IDamageable.h"
#include "game/core/LumbagableObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"
#include "game/core/ShakeManager.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

using engine::Random;
using engine::RaycastHit2D;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kDeg = 180.0f / 3.14159265358979f;

Vec2 Turned(Vec2 v, float degrees) {
  float r = degrees / kDeg, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A whole number from the first entry up to but not including the second.
int Draw(const std::array<int, 2>& pair) { return Random::Range(pair[0], pair[1]); }

engine::Quaternion Facing(Vec2 normal) { return engine::Quaternion::LookRotation({normal.x, normal.y, 0}, {0, 1, 0}); }

template <typename T>
const T& PickOne(const std::vector<T>& list) {
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void WeaponBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &WeaponBehaviour::Interact);
  t.Op("Shoot", &WeaponBehaviour::Shoot);
  t.Op("PlayReloadSound", &WeaponBehaviour::PlayReloadSound);
  t.Op("DisableAnimatedParts", &WeaponBehaviour::DisableAnimatedParts);
}

void WeaponBehaviour::Awake() {
  animator = GetComponent<engine::Animator>();
  rb = GetComponent<engine::Rigidbody2D>();
  tr = transform();
  ReadOwnColliders();
  weaponRenderer = GetComponent<engine::SpriteRenderer>();
  shellFrontOrderOffset = 0;
  if (weaponRenderer && sleeveParticle && sleeveParticle->sortingLayerName() == weaponRenderer->sortingLayerName())
    shellFrontOrderOffset = std::max(0, sleeveParticle->sortingOrder - weaponRenderer->sortingOrder);
}

void WeaponBehaviour::Start() { audioSource = GetComponent<engine::AudioSource>(); }

void WeaponBehaviour::ReadOwnColliders() {
  ownColliders.clear();
  for (engine::Collider2D* c : GetComponents<engine::Collider2D>()) ownColliders.push_back(c);
}

void WeaponBehaviour::Interact() {
  if (isCooldown) return;
  StartCoroutine(Cooldown());
  Shoot();
}

engine::Routine WeaponBehaviour::Cooldown() {
  isCooldown = true;
  co_await engine::wait::Seconds(cooldown);
  isCooldown = false;
}

void WeaponBehaviour::MakeSound() {
  if (!audioSource) return;
  if (isSilenced) {
    GlobalVars* vars = GlobalVars::Instance();
    if (vars && !vars->silencedGunSounds.empty()) audioSource->PlayOneShot(PickOne(vars->silencedGunSounds));
    return;
  }
  if (!audioClips.empty()) audioSource->PlayOneShot(PickOne(audioClips));
}

void WeaponBehaviour::PlayReloadSound() {
  if (audioSource && reloadSound) audioSource->PlayOneShot(reloadSound);
}

int WeaponBehaviour::GetSpreadAngle() const {
  return maxSpreadAngle < 1 ? 0 : Random::Range(-maxSpreadAngle, maxSpreadAngle);
}

void WeaponBehaviour::DisableAnimatedParts() {
  for (auto& part : animatedParts)
    if (part) part->SetActive(false);
}

std::vector<RaycastHit2D> WeaponBehaviour::RayHit(Vec2& direction) {
  float facing = transform()->lossyScale().x < 0 ? -1.0f : 1.0f;
  Vec2 d = Turned(transform()->right() * facing, bulletAngle * facing + static_cast<float>(GetSpreadAngle()));
  direction = d.magnitude() > 0.00001f ? d.normalized() : Vec2{};
  Vec2 from = barrel ? Vec2(barrel->position()) : Vec2(transform()->position());
  std::vector<RaycastHit2D> hits = engine::Physics2D::RaycastAll(from, direction, distance);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

bool WeaponBehaviour::IsOwn(const engine::Collider2D* c) const { return c->gameObject() == gameObject(); }

bool WeaponBehaviour::IsValidHit(const RaycastHit2D& hit) const {
  if (!hit.collider || !hit.transform) return false;
  if (hit.collider->isTrigger() || hit.collider->gameObject()->layer() == kIgnoredLayer) return false;
  return !IsOwn(hit.collider);
}

// Random ammunition clicks four times in five; an airsoft gun throws its pellet instead of
// a ray. False when the shot ends here.
bool WeaponBehaviour::AmmoGate() {
  if (ammoType == AmmoType::Random && Random::RangeInclusive(0, 4) != 1) {
    GlobalVars* vars = GlobalVars::Instance();
    if (audioSource && vars && vars->weaponEmptyShotSound) audioSource->PlayOneShot(vars->weaponEmptyShotSound);
    return false;
  }
  if (ammoType == AmmoType::Airsoft) {
    if (airsoftBullet) {
      Vec3 at = barrel ? barrel->position() : transform()->position();
      engine::Instantiate(airsoftBullet.get(), at, engine::Quaternion::identity());
    }
    return false;
  }
  return true;
}

void WeaponBehaviour::Shoot() {
  if (!AmmoGate()) return;
  if (shootParticle) shootParticle->Play();
  MakeSound();
  if (isAnimating && animator) animator->SetTrigger("Shoot");
  if (ShakeManager::Instance)
    ShakeManager::Instance->Shake(shakeIntensity, shakeDuration, true, Vec2(transform()->position()));
  bool tracers = ammoType == AmmoType::Tracer || Settings::isTracerAmmoByDefault;
  Vec2 from = barrel ? Vec2(barrel->position()) : Vec2(transform()->position());
  for (int bullet = 0; bullet < bulletsCount; ++bullet) {
    Vec2 direction;
    std::vector<RaycastHit2D> hits = RayHit(direction);
    if (tracers && hits.size() == 1) SpawnTracer(from, from + direction * distance);
    if (!WalkHits(hits, tracers)) return;  // a gas shot ends everything
    Ricochet(hits, direction);
  }
  Recoil();
}

bool WeaponBehaviour::WalkHits(const std::vector<RaycastHit2D>& hits, bool tracers) {
  float force = lumbagoForce, reach = lumbagoDistance;
  int passes = 0;
  Vec2 from = barrel ? Vec2(barrel->position()) : Vec2(transform()->position());
  for (const RaycastHit2D& hit : hits) {
    if (!IsValidHit(hit)) continue;
    if (ownColliders.empty() || !ownColliders.front()) ReadOwnColliders();
    if (tracers) SpawnTracer(from, hit.point);
    Vec3 at{hit.point.x, hit.point.y, 0};
    switch (ammoType) {
      case AmmoType::Incendiary:
        if (incendiaryPrefab) engine::Instantiate(incendiaryPrefab.get(), at, engine::Quaternion::identity());
        break;
      case AmmoType::Explosive:
        if (explosionPrefab) engine::Instantiate(explosionPrefab.get(), at, engine::Quaternion::identity());
        break;
      case AmmoType::Shock:
        if (shockPrefab) engine::Instantiate(shockPrefab.get(), at, engine::Quaternion::identity());
        break;
      case AmmoType::Gas: {
        GlobalVars* vars = GlobalVars::Instance();
        if (vars && vars->gasSplashPrefab) engine::Instantiate(vars->gasSplashPrefab.get(), at, engine::Quaternion::identity());
        return false;
      }
      default:
        break;
    }
    engine::GameObject* object = hit.collider->gameObject();
    bool taken = false, damageable = false;
    if (auto* target = object->GetComponent<IDamageable>()) {
      damageable = true;
      taken = target->TakeDamage(hit.point, static_cast<float>(Random::Range(0, static_cast<int>(criticalShotRadius.size()))));
    }
    if (auto* body = object->GetComponent<PhysicalBehaviour>()) {
      if (!HitPhysical(body, hit, force, reach, passes)) break;
      continue;
    }
    if (auto* reaction = object->GetComponent<HitParticle>()) {
      if (reaction->particle) engine::Instantiate(reaction->particle.get(), at, Facing(hit.normal));
      reaction->onHit.Invoke(Draw(damage));
      break;
    }
    if (damageable && taken) break;
  }
  return true;
}

bool WeaponBehaviour::HitPhysical(PhysicalBehaviour* body, const RaycastHit2D& hit, float& force, float& reach,
                                  int& passes) {
  body->Push(pushForce, transform()->right() * transform()->lossyScale().x);
  float d = (transform()->position() - body->transform()->position()).magnitude();
  if (DestructionBehaviour* breakable = body->destruction.get()) {
    if (breakable->destroyOnShoot) {
      breakable->Damage(breakable->destructionHealth, true);
    } else if (destructionDamage.size() >= 2) {
      float divisor = distance < 1 ? 1.0f : std::max(d, 1e-3f);
      float amount = static_cast<float>(Random::Range(destructionDamage[0], destructionDamage[1])) / divisor;
      breakable->Damage(amount * breakable->hitDamageMultiplier, true);
    }
  }
  if (body->hitParticle) {
    engine::GameObject* effect =
        engine::Instantiate(body->hitParticle.get(), {hit.point.x, hit.point.y, 0}, Facing(hit.normal));
    if (effect) {
      if (!effect->activeSelf()) effect->SetActive(true);
      if (body->setHitParticleAsChild) effect->transform()->SetParent(body->transform());
    }
  }
  if (!body->hitSounds.empty()) body->MakeSound(PickOne(body->hitSounds));
  if (body->living) HurtLivingPart(body->living.get(), hit);

  LumbagableObject* soft = body->lumbagableBehaviour.get();
  if (!soft || Random::RangeInclusive(0, 100) > lumbagoChance) return false;
  if (!(reach > d) || force < soft->strength || force <= 0) return false;
  if (passes > 0) {
    reach = reach / lumbagoDistanceWeakening - d;
    force -= soft->strength;
  }
  ++passes;
  return true;
}

void WeaponBehaviour::HurtLivingPart(LivingBehaviour* living, const RaycastHit2D& hit) {
  WoundBehaviour* wounds = living->woundBehaviour.get();
  if (!radius.empty() && createWound && wounds && wounds->isGoreEnabled && !wounds->isBoneOpened) {
    wounds->CreateWound(hit.point, PickOne(radius), WoundType::Wound, true, nullptr, 0.2f, 0.55f, 1.0f);
    wounds->CreateParticle({hit.point.x, hit.point.y, 0}, hit.normal, 0);
    living->SetDecalOnClothes(hit.point, true);
    if (criticalShot) CriticalRoll(living, hit);
    living->SpawnHitParticle(hit.point, Facing(hit.normal));
  }
  living->Damage(static_cast<float>(Draw(damage)), true, true, true, 1.0f);
}

void WeaponBehaviour::CriticalRoll(LivingBehaviour* living, const RaycastHit2D& hit) {
  int c = Random::RangeInclusive(0, 100);
  int threshold = Random::RangeInclusive(criticalChance[0], criticalChance[1]);
  if (c > threshold || criticalShotRadius.empty()) return;
  int index = Random::Range(0, static_cast<int>(criticalShotRadius.size()));
  StartCoroutine(CriticalShot(living, hit, index));
}

engine::Routine WeaponBehaviour::CriticalShot(engine::Ref<LivingBehaviour> living, RaycastHit2D hit, int index) {
  co_await engine::wait::SecondsRealtime(0.02f);
  if (!living || !living->woundBehaviour) co_return;
  living->woundBehaviour->CreateWound(hit.point, criticalShotRadius[static_cast<size_t>(index)], WoundType::Critical,
                                      false, nullptr, 0.2f, Random::Range(criticalAlphaLost.x, criticalAlphaLost.y),
                                      1.0f);
}

// Only the first solid, non-living hit of the bullet may bounce it, on the surfaces that
// allow it.
void WeaponBehaviour::Ricochet(const std::vector<RaycastHit2D>& hits, Vec2 incoming) {
  if (!enableRicochet || maxRicochets < 1) return;
  for (const RaycastHit2D& hit : hits) {
    if (!hit.collider || hit.collider->isTrigger()) continue;
    engine::GameObject* object = hit.collider->gameObject();
    if (object->layer() == kIgnoredLayer || object == gameObject()) continue;
    auto* body = object->GetComponent<PhysicalBehaviour>();
    if (body && body->living) continue;
    if (ricochetSurfaces & (1 << object->layer())) {
      Vec2 from = barrel ? Vec2(barrel->position()) : Vec2(transform()->position());
      TryRicochet(incoming, from, hit, distance, maxRicochets);
    }
    return;
  }
}

void WeaponBehaviour::SpawnTracer(Vec2, Vec2) {}

void WeaponBehaviour::TryRicochet(Vec2, Vec2, const RaycastHit2D&, float, int32_t) {}

void WeaponBehaviour::Recoil() {
  if (!rb) return;
  float s = engine::Mathf::Round(transform()->localScale().x);
  if (s == 0) return;
  rb->AddForce(-(transform()->right() * recoilForce) * s, engine::ForceMode2D::Impulse);
  rb->AddTorque(recoilForce / 10 * s, engine::ForceMode2D::Impulse);
}

}  // namespace game
