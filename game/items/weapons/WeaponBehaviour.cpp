/*
 * Fires a weapon by casting rays, applies their effects to what they strike, throws out shells and
 * manages mounted attachments. Interact starts the cooldown and calls Shoot, which asks AmmoGate
 * first, then for each bullet runs RayHit, WalkHits and Ricochet, and ends with Recoil. RayHit
 * sorts its hits by distance, and the later steps depend on that order. Bounced rays take their
 * own path through TryRicochet, PerformRicochet and BouncedHit with a falling count of bounces.
 * SetAttachment and DetachAttachment change ammoType and isSilenced, which the next shot reads.
 */
#include "game/items/weapons/WeaponBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/core/AirsoftBullet.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/GlobalVars.h"
#include "game/core/HitParticle.h"
#include "game/core/IDamageable.h"
#include "game/core/LumbagableObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"
#include "game/core/ShakeManager.h"
#include "game/core/Utility.h"
#include "game/items/weapons/FightingItemTraits.h"
#include "game/living/EntityConnection.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

using engine::Random;
using engine::RaycastHit2D;
using engine::Vec2;
using engine::Vec3;

namespace {

// The fighting mode classifies grenades, bombs and batons through this reader.
[[maybe_unused]] const bool kFightingTraitsFilled = (BerserkModBehaviour::readWeaponTraits = ReadFightingItemTraits, true);

constexpr float kDeg = 180.0f / 3.14159265358979f;

// Rotates counterclockwise for positive degrees: (1, 0) turned by 90 becomes (0, 1). The length is
// kept, so a unit vector stays one.
Vec2 Turned(Vec2 v, float degrees) {
  float r = degrees / kDeg, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Points the forward axis of an effect along the surface normal, so it faces away from what was
// hit.
engine::Quaternion Facing(Vec2 normal) { return engine::Quaternion::LookRotation({normal.x, normal.y, 0}, {0, 1, 0}); }

}  // namespace

void WeaponBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &WeaponBehaviour::Interact);
  t.Op("Shoot", &WeaponBehaviour::Shoot);
  t.Op("PlayReloadSound", &WeaponBehaviour::PlayReloadSound);
  t.Op("DisableAnimatedParts", &WeaponBehaviour::DisableAnimatedParts);
  t.Op("PlaySleeveParticle", &WeaponBehaviour::PlaySleeveParticle);
  t.Op("SetSilencer", &WeaponBehaviour::SetSilencer);
}

void WeaponBehaviour::Awake() {
  animator = GetComponent<engine::Animator>();
  rb = GetComponent<engine::Rigidbody2D>();
  tr = transform();
  ReadOwnColliders();
  weaponRenderer = GetComponent<engine::SpriteRenderer>();
  shellFrontOrderOffset = 0;
  // The offset counts only when the sleeve particle shares the weapon's sorting layer and lies
  // above it: a particle order of 7 over a weapon order of 5 gives 2, while 4 over 5 gives 0, and
  // EjectShell then leaves the shell's own sorting alone.
  if (weaponRenderer && sleeveParticle && sleeveParticle->sortingLayerName() == weaponRenderer->sortingLayerName())
    shellFrontOrderOffset = std::max(0, sleeveParticle->sortingOrder - weaponRenderer->sortingOrder);
}

void WeaponBehaviour::Start() { audioSource = GetComponent<engine::AudioSource>(); }

// Clears first, so it can be called again: users of the list refill it when it is empty or its
// first reference has gone null.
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
  // An empty shared list leaves a silenced weapon mute; it does not fall back to the loud clips.
  if (isSilenced) {
    GlobalVars* vars = GlobalVars::Instance();
    if (vars && !vars->silencedGunSounds.empty()) audioSource->PlayOneShot(Random::Pick(vars->silencedGunSounds));
    return;
  }
  if (!audioClips.empty()) audioSource->PlayOneShot(Random::Pick(audioClips));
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

// Casts one bullet and returns its hits nearest first. The direction used is handed back through
// the parameter, for tracers and ricochets.
std::vector<RaycastHit2D> WeaponBehaviour::RayHit(Vec2& direction) {
  float facing = transform()->lossyScale().x < 0 ? -1.0f : 1.0f;
  // Mirroring flips the barrel axis and the sign of bulletAngle together, so on a level weapon a
  // tilt of 10 degrees raises the shot on both sides: (1, 0) turned by 10 and (-1, 0) turned by
  // -10 both gain a y of about 0.17.
  Vec2 d = Turned(transform()->right() * facing, bulletAngle * facing + static_cast<float>(GetSpreadAngle()));
  direction = d.magnitude() > 0.00001f ? d.normalized() : Vec2{};
  Vec2 from = BarrelPosition();
  std::vector<RaycastHit2D> hits = engine::Physics2D::RaycastAll(from, direction, distance);
  // WalkHits stops at the first blocking hit, so nearer ones must come first. The stable sort
  // keeps ties in the order the physics query gave.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

Vec2 WeaponBehaviour::BarrelPosition() const { return barrel ? Vec2(barrel->position()) : Vec2(transform()->position()); }

// Compares objects, so colliders on child objects do not count as the weapon's own here; mounted
// attachments are left out by their layer instead.
bool WeaponBehaviour::IsOwn(const engine::Collider2D* c) const { return c->gameObject() == gameObject(); }

bool WeaponBehaviour::IsValidHit(const RaycastHit2D& hit) const {
  if (!hit.collider || !hit.transform) return false;
  if (hit.collider->isTrigger() || hit.collider->gameObject()->layer() == kIgnoredLayer) return false;
  return !IsOwn(hit.collider) && !IsTeammate(hit.transform, GetShooterTeam());
}

// A weapon nobody holds, or whose holder has no fighting mode, yields None, and IsTeammate then
// spares nobody.
BerserkModBehaviour::BerserkTeams WeaponBehaviour::GetShooterTeam() const {
  HumanoidBehaviour* body = grabbingHand ? grabbingHand->hB.get() : nullptr;
  BerserkModBehaviour* mode = body ? body->berserkModBehaviour.get() : nullptr;
  return mode ? mode->currentTeam : BerserkModBehaviour::BerserkTeams::None;
}

bool WeaponBehaviour::IsTeammate(engine::Transform* hitTr, BerserkModBehaviour::BerserkTeams shooterTeam) {
  return shooterTeam != BerserkModBehaviour::BerserkTeams::None && BerserkModBehaviour::GetTeam(hitTr) == shooterTeam;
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
    if (airsoftBullet) FireAirsoftPellet();
    return false;
  }
  return true;
}

// The pellet flies by the push it gets once along the barrel, and knows whose it is.
void WeaponBehaviour::FireAirsoftPellet() {
  Vec3 at = barrel ? barrel->position() : transform()->position();
  engine::GameObject* pellet = engine::Instantiate(airsoftBullet.get(), at, engine::Quaternion::identity());
  auto* bullet = pellet ? pellet->GetComponent<AirsoftBullet>() : nullptr;
  if (!bullet) return;
  bullet->sourceWeapon = gameObject();
  // Leaving from the muzzle it may graze the gun, which must not stop it.
  if (ownColliders.empty() || !ownColliders.front()) ReadOwnColliders();
  for (engine::Collider2D* c : pellet->GetComponentsInChildren<engine::Collider2D>(true))
    for (auto& own : ownColliders)
      if (own) engine::Physics2D::IgnoreCollision(c, own.get());
  engine::Rigidbody2D* body = bullet->_rigidbody ? bullet->_rigidbody.get() : pellet->GetComponent<engine::Rigidbody2D>();
  float side = transform()->localScale().x > 0 ? 1.0f : -1.0f;
  // Force mode applies the push over one physics step and divides by mass, so a heavier pellet
  // leaves slower at the same speed value.
  if (body) body->AddForce(transform()->right() * (bullet->speed * side), engine::ForceMode2D::Force);
}

void WeaponBehaviour::Shoot() {
  if (!AmmoGate()) return;
  if (shootParticle) shootParticle->Play();
  MakeSound();
  if (isAnimating && animator) animator->SetTrigger("Shoot");
  if (ShakeManager::Instance)
    ShakeManager::Instance->Shake(shakeIntensity, shakeDuration, true, Vec2(transform()->position()));
  bool tracers = ammoType == AmmoType::Tracer || Settings::isTracerAmmoByDefault;
  Vec2 from = BarrelPosition();
  for (int bullet = 0; bullet < bulletsCount; ++bullet) {
    Vec2 direction;
    std::vector<RaycastHit2D> hits = RayHit(direction);
    if (tracers && hits.size() == 1) SpawnTracer(from, from + direction * distance);
    if (!WalkHits(hits, tracers)) return;  // a gas shot ends everything
    Ricochet(hits, direction);
  }
  Recoil();
}

// Applies one bullet to its sorted hits until something stops it. Returns false only for gas,
// which makes Shoot return before the ricochet, the remaining bullets and the recoil.
bool WeaponBehaviour::WalkHits(const std::vector<RaycastHit2D>& hits, bool tracers) {
  // Local copies, so each bullet starts with full strength; HitPhysical lowers them by reference
  // as the bullet passes through bodies.
  float force = lumbagoForce, reach = lumbagoDistance;
  int passes = 0;
  for (const RaycastHit2D& hit : hits) {
    if (!IsValidHit(hit)) continue;
    if (ownColliders.empty() || !ownColliders.front()) ReadOwnColliders();
    if (tracers) SpawnTracer(hit.point);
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
      // This break leaves the hit loop, because the body stopped the bullet. A bullet that gets
      // through skips the HitParticle and damageable tests below.
      if (!HitPhysical(body, hit, force, reach, passes)) break;
      continue;
    }
    if (auto* reaction = object->GetComponent<HitParticle>()) {
      if (reaction->particle) engine::Instantiate(reaction->particle.get(), at, Facing(hit.normal));
      reaction->onHit.Invoke(Random::Range(damage));
      break;
    }
    // An object that accepts the damage stops the bullet; one that refuses it, or has none of
    // these components, lets it fly on.
    if (damageable && taken) break;
  }
  return true;
}

// Pushes, damages and wounds one body, then decides whether the bullet goes through; true means it
// flies on. The effects come first, so a body that stops the bullet still takes them in full.
bool WeaponBehaviour::HitPhysical(PhysicalBehaviour* body, const RaycastHit2D& hit, float& force, float& reach,
                                  int& passes) {
  body->Push(pushForce, transform()->right() * transform()->lossyScale().x);
  float d = (transform()->position() - body->transform()->position()).magnitude();
  if (DestructionBehaviour* breakable = body->destruction.get()) {
    if (breakable->destroyOnShoot) {
      breakable->Damage(breakable->destructionHealth, true);
    } else if (destructionDamage.size() >= 2) {
      // Damage falls with the distance between the weapon and the body: a roll of 20 at 4 units
      // gives 5, before the multiplier. A weapon range under 1 turns the falloff off, and the
      // floor of 0.001 avoids a division by zero.
      float divisor = distance < 1 ? 1.0f : std::max(d, 1e-3f);
      float amount = static_cast<float>(Random::Range(destructionDamage[0], destructionDamage[1])) / divisor;
      breakable->Damage(amount * breakable->hitDamageMultiplier, true);
    }
  }
  ShowHit(body, hit);
  if (body->living) HurtLivingPart(body, hit, 1.0f, false);

  LumbagableObject* soft = body->lumbagableBehaviour.get();
  // A body without this component stops the bullet. The roll covers 0 to 100, so a chance of 100
  // lets every roll through.
  if (!soft || Random::RangeInclusive(0, 100) > lumbagoChance) return false;
  if (!(reach > d) || force < soft->strength || force <= 0) return false;
  // The first body passed costs nothing. From the second on, a reach of 20 with a weakening of 2
  // and a body at 4 becomes 20 / 2 - 4 = 6, and a force of 10 against a strength of 3 becomes 7.
  if (passes > 0) {
    reach = reach / lumbagoDistanceWeakening - d;
    force -= soft->strength;
  }
  ++passes;
  return true;
}

void WeaponBehaviour::ShowHit(PhysicalBehaviour* body, const RaycastHit2D& hit) {
  if (body->hitParticle) {
    engine::GameObject* effect =
        engine::Instantiate(body->hitParticle.get(), {hit.point.x, hit.point.y, 0}, Facing(hit.normal));
    if (effect) {
      if (!effect->activeSelf()) effect->SetActive(true);
      if (body->setHitParticleAsChild) effect->transform()->SetParent(body->transform());
    }
  }
  if (!body->hitSounds.empty()) body->MakeSound(Random::Pick(body->hitSounds));
}

// A bounced bullet paints its wound without the clothes' tear and never wounds critically.
void WeaponBehaviour::HurtLivingPart(PhysicalBehaviour* body, const RaycastHit2D& hit, float multiplier, bool bounced) {
  LivingBehaviour* living = body->living.get();
  WoundBehaviour* wounds = living->woundBehaviour.get();
  // These conditions gate only the visible wound and its critical roll; the damage at the end is
  // dealt either way.
  if (!radius.empty() && createWound && wounds && wounds->isGoreEnabled && !wounds->isBoneOpened) {
    wounds->CreateWound(hit.point, Random::Pick(radius), WoundType::Wound, true, nullptr, 0.2f, 0.55f, 1.0f);
    wounds->CreateParticle({hit.point.x, hit.point.y, 0}, hit.normal, 0);
    if (bounced) Utility::SetDecalOnClothes(body, hit.point, {0, 0, 0, 0}, false, true);
    else living->SetDecalOnClothes(hit.point, true);
    if (criticalShot && !bounced) CriticalRoll(living, hit);
    living->SpawnHitParticle(hit.point, Facing(hit.normal));
  }
  // A shock round runs through the whole body from the part it struck.
  if (!bounced && ammoType == AmmoType::Shock)
    if (auto* node = body->GetComponent<EntityConnection>())
      node->ElectricShock(node, Random::RangeInclusive(8, 15), Random::Range(damage));
  living->Damage(multiplier * static_cast<float>(Random::Range(damage)), true, true, true, 1.0f);
}

// Both sides are rolled: the threshold lies between the two criticalChance values, and the wound
// follows when c does not exceed it. With 10 and 30, a drawn threshold of 20 passes c from 0 to
// 20. An empty radius list ends the roll, since there is no index to draw.
void WeaponBehaviour::CriticalRoll(LivingBehaviour* living, const RaycastHit2D& hit) {
  int c = Random::RangeInclusive(0, 100);
  int threshold = Random::RangeInclusive(criticalChance[0], criticalChance[1]);
  if (c > threshold || criticalShotRadius.empty()) return;
  int index = Random::Range(0, static_cast<int>(criticalShotRadius.size()));
  StartCoroutine(CriticalShot(living, hit, index));
}

// Takes the reference and the hit by value, because the caller's frame is gone after the wait, and
// tests the body again since it may be destroyed meanwhile. Real time keeps the delay the same in
// slow motion.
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
      Vec2 from = BarrelPosition();
      TryRicochet(incoming, from, hit, distance, maxRicochets);
    }
    // Reached by the first solid hit whether or not its layer allows a bounce, so surfaces behind
    // it are not tried.
    return;
  }
}

// Decides by layer mask, angle and chance whether the bullet bounces, then spends one bounce and
// the distance flown: a hit 30 units into a range of 100 leaves 70.
bool WeaponBehaviour::TryRicochet(Vec2 incomingDir, Vec2 rayOrigin, const RaycastHit2D& hit, float remainingDist,
                                  int32_t bouncesLeft) {
  if (bouncesLeft <= 0 || !hit.collider) return false;
  if (!(ricochetSurfaces & (1 << hit.collider->gameObject()->layer()))) return false;
  // Incidence is the angle between the reversed path and the normal: 0 head-on, 90 along the
  // surface. The clamp keeps rounding from pushing acos out of its domain, and vectors too short
  // to measure count as head-on.
  float lengths = incomingDir.sqrMagnitude() * hit.normal.sqrMagnitude();
  float incidence = 0;
  if (lengths >= 1e-30f)
    incidence = std::acos(std::clamp(Vec2::Dot(-incomingDir, hit.normal) / std::sqrt(lengths), -1.0f, 1.0f)) * kDeg;
  float grazing = 90 - incidence;
  if (grazing >= ricochetMaxAngle) return false;
  // Flatter hits bounce more often: with a maximum of 30, a grazing angle of 10 leaves 2/3 of
  // ricochetChance, and 0 leaves all of it.
  float chance = (1 - grazing / ricochetMaxAngle) * ricochetChance;
  if (Random::value() > chance) return false;
  PerformRicochet(hit.point, hit.normal, incomingDir, remainingDist - (hit.point - rayOrigin).magnitude(),
                  bouncesLeft - 1);
  return true;
}

// Casts the mirrored ray and works through its hits. It calls TryRicochet, which calls back here;
// bouncesLeft drops by one on each round, so the chain must end.
void WeaponBehaviour::PerformRicochet(Vec2 origin, Vec2 surfaceNormal, Vec2 incomingDir, float remainingDist,
                                      int32_t bouncesLeft) {
  if (remainingDist <= 0.01f) return;
  // Mirrors the path at the surface: (0.6, -0.8) on a normal of (0, 1) has a dot product of -0.8
  // and becomes (0.6, 0.8). The length is kept when the normal is a unit vector.
  Vec2 r = incomingDir - surfaceNormal * (2 * Vec2::Dot(incomingDir, surfaceNormal));
  if (ricochetSparkPrefab) {
    // Turns the spark's up axis to the normal: (0, 1) gives 0 degrees and (1, 0) gives -90.
    float up = std::atan2(-surfaceNormal.x, surfaceNormal.y) * kDeg;
    engine::Instantiate(ricochetSparkPrefab.get(), {origin.x, origin.y, 0}, engine::Quaternion::Euler(0, 0, up));
  }
  // The small step off the surface keeps the new ray from striking the same collider at once.
  Vec2 start = origin + r * 0.05f;
  std::vector<RaycastHit2D> hits = engine::Physics2D::RaycastAll(start, r, remainingDist);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  bool tracers = ammoType == AmmoType::Tracer || Settings::isTracerAmmoByDefault;
  for (const RaycastHit2D& hit : hits) {
    if (!IsValidHit(hit)) continue;
    if (tracers) SpawnTracer(start, hit.point);
    bool ends = false;
    // When neither result is set, the damageable object refused the damage and the ray goes on to
    // the next hit.
    bool bounce = BouncedHit(hit, r, ends);
    if (ends) return;
    if (bounce) {
      TryRicochet(r, start, hit, remainingDist, bouncesLeft);
      return;
    }
  }
}

// What a bounced ray does to one valid hit, at its reduced strength: no ammunition
// effects, no critical wounds, no damage to breakable objects and no pass-through.
bool WeaponBehaviour::BouncedHit(const RaycastHit2D& hit, Vec2 direction, bool& ends) {
  float m = ricochetDamageMultiplier;
  engine::GameObject* object = hit.collider->gameObject();
  auto* damageable = object->GetComponent<IDamageable>();
  float damageRadius = static_cast<float>(Random::Range(0, static_cast<int>(criticalShotRadius.size())));
  if (auto* body = object->GetComponent<PhysicalBehaviour>()) {
    body->Push(m * pushForce, direction);
    ShowHit(body, hit);
    if (body->living) {
      HurtLivingPart(body, hit, m, true);
      ends = true;
      return false;
    }
    if (damageable) damageable->TakeDamage(hit.point, damageRadius);
    return true;
  }
  if (auto* reaction = object->GetComponent<HitParticle>()) {
    if (reaction->particle) engine::Instantiate(reaction->particle.get(), {hit.point.x, hit.point.y, 0}, Facing(hit.normal));
    reaction->onHit.Invoke(static_cast<int32_t>(m * static_cast<float>(Random::Range(damage))));
    ends = true;
    return false;
  }
  if (!damageable) return true;
  if (damageable->TakeDamage(hit.point, damageRadius)) ends = true;
  return false;
}

void WeaponBehaviour::SpawnTracer(Vec2 hitPoint) {
  SpawnTracer(BarrelPosition(), hitPoint);
}

// Nothing while time stands still.
void WeaponBehaviour::SpawnTracer(Vec2 fromPoint, Vec2 hitPoint) {
  if (engine::Time::timeScale() == 0 || !tracerPrefab) return;
  engine::GameObject* tracer =
      engine::Instantiate(tracerPrefab.get(), {fromPoint.x, fromPoint.y, 0}, engine::Quaternion::identity());
  if (tracer) StartCoroutine(MoveTracer(tracer, {hitPoint.x, hitPoint.y, 0}));
}

// Glides for 0.1 seconds of unscaled time, so slow motion does not slow it: at 0.05 seconds it is
// halfway. The loop tests the reference each frame, because the tracer may be destroyed while
// waiting. At the end it rests on the hit point for one second.
engine::Routine WeaponBehaviour::MoveTracer(engine::Ref<engine::GameObject> tracer, Vec3 hitPosition) {
  if (!tracer) co_return;
  Vec3 start = tracer->transform()->position();
  float began = engine::Time::unscaledTime();
  while (tracer) {
    float t = engine::Time::unscaledTime() - began;
    if (t >= 0.1f) break;
    tracer->transform()->SetPosition(start + (hitPosition - start) * std::min(t / 0.1f, 1.0f));
    co_await engine::wait::NextFrame();
  }
  if (!tracer) co_return;
  tracer->transform()->SetPosition(hitPosition);
  engine::Object::Destroy(tracer.get(), 1.0f);
}

void WeaponBehaviour::PlaySleeveParticle() {
  if (usePhysicalShells && Settings::isPhysicalShellsEnabled && shellPrefab) EjectShell();
  else if (sleeveParticle) sleeveParticle->Play();
}

void WeaponBehaviour::EjectShell() {
  engine::Transform* from = shellEjectPoint ? shellEjectPoint.get()
                            : sleeveParticle ? sleeveParticle->transform()
                                             : transform();
  float f = transform()->lossyScale().x < 0 ? -1.0f : 1.0f;
  engine::GameObject* shell = engine::Instantiate(shellPrefab.get(), from->position(), transform()->rotation());
  if (!shell) return;
  Vec3 scale = shell->transform()->localScale();
  shell->transform()->SetLocalScale({f * std::fabs(scale.x), scale.y, scale.z});
  auto* look = shell->GetComponent<engine::SpriteRenderer>();
  if (shellFrontOrderOffset > 0 && look && weaponRenderer) {
    look->SetSortingLayerName(weaponRenderer->sortingLayerName());
    look->sortingOrder = weaponRenderer->sortingOrder + shellFrontOrderOffset;
  }
  if (auto* body = shell->GetComponent<engine::Rigidbody2D>()) {
    Vec2 direction = Vec2{f * shellEjectDirection.x, shellEjectDirection.y}.normalized();
    // The weapon's rotation is added so that the shell leaves relative to the gun, not the world:
    // a gun turned by 30 degrees with a spread roll of -5 turns the direction by 25.
    direction = Turned(direction, Random::Range(-shellEjectSpreadAngle, shellEjectSpreadAngle) +
                                      transform()->eulerAngles().z);
    Vec2 carried = rb ? rb->velocity() : Vec2{};
    body->SetVelocity(carried + direction * Random::Range(shellEjectSpeed.x, shellEjectSpeed.y));
    body->SetAngularVelocity(Random::Range(shellAngularSpeed.x, shellAngularSpeed.y));
  }
  if (ownColliders.empty() || !ownColliders.front()) ReadOwnColliders();
  HumanoidBehaviour* holder = grabbingHand ? grabbingHand->hB.get() : nullptr;
  for (engine::Collider2D* c : shell->GetComponentsInChildren<engine::Collider2D>(true)) {
    for (auto& own : ownColliders)
      if (own) engine::Physics2D::IgnoreCollision(c, own.get());
    if (!holder) continue;
    holder->DisableCollision(c, true);
    for (auto& cloth : holder->wearedClothesColliders)
      if (cloth) engine::Physics2D::IgnoreCollision(c, cloth.get());
  }
  // A lifetime of 0 or less leaves the shell in the scene and skips the fade.
  if (shellLifetime <= 0) return;
  engine::Object::Destroy(shell, shellLifetime);
  if (shellFadeDuration > 0 && look) StartCoroutine(FadeShell(look));
}

engine::Routine WeaponBehaviour::FadeShell(engine::Ref<engine::SpriteRenderer> shellRenderer) {
  // A fade longer than the lifetime is cut to it. With a lifetime of 5 and a fade of 2, the shell
  // keeps its look for 3 seconds, then its alpha falls from 1 toward 0 over the last 2.
  float fade = std::min(shellFadeDuration, shellLifetime);
  co_await engine::wait::Seconds(shellLifetime - fade);
  if (!shellRenderer) co_return;
  float began = engine::Time::time();
  while (shellRenderer && engine::Time::time() - began < fade) {
    shellRenderer->color = shellRenderer->color.WithAlpha(1 - (engine::Time::time() - began) / fade);
    co_await engine::wait::NextFrame();
  }
}

void WeaponBehaviour::Recoil() {
  if (!rb) return;
  // The rounded scale gives both side and strength: -1 mirrors the kick, 2 doubles it, and 0.4
  // rounds to 0, which means no recoil.
  float s = engine::Mathf::Round(transform()->localScale().x);
  if (s == 0) return;
  rb->AddForce(-(transform()->right() * recoilForce) * s, engine::ForceMode2D::Impulse);
  rb->AddTorque(recoilForce / 10 * s, engine::ForceMode2D::Impulse);
}

// ---- attachments ----

void WeaponBehaviour::SetAttachment(WeaponAttachmentBehaviour* attachment) {
  if (!attachment) return;
  // A weapon carries one attachment of each type, so a second sight is refused while the first is
  // mounted.
  if (std::find(attachmentTypes.begin(), attachmentTypes.end(), attachment->attachmentType) != attachmentTypes.end())
    return;
  auto slot = std::find_if(supportedAttachments.begin(), supportedAttachments.end(),
                           [&](const SupportedAttachment& s) { return s.id == attachment->attachmentId; });
  if (slot == supportedAttachments.end() || !slot->transform) return;
  attachment->attachedTransform = slot->transform;
  if (attachment->physicalBehaviour) attachment->physicalBehaviour->parent = transform();
  attachment->isAttached = true;
  attachment->onAttached.Invoke();
  engine::Transform* t = attachment->transform();
  // Position and rotation are set first and kept by the reparenting. The scale is restored after
  // it, because keeping the world pose rewrites the local scale.
  t->SetPosition(slot->transform->position());
  t->SetRotation(transform()->rotation());
  t->SetParent(transform(), true);
  t->SetLocalScale({attachment->startScale.x, attachment->startScale.y, 0});
  // This layer makes IsValidHit and Ricochet pass over the mounted part.
  attachment->gameObject()->SetLayer(kIgnoredLayer);
  if (engine::Rigidbody2D* body = attachment->_rigidbody.get()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  }
  if (attachment->attachmentType == AttachmentType::Ammo) ammoType = attachment->ammoType;
  attachmentTypes.push_back(attachment->attachmentType);
  attachments.push_back(attachment);
  if (attachment->specificType == SpecificAttachment::Silencer) SetSilencer(true);
  attachment->TryDisableCollider();
}

// Releasing an ammunition box leaves default rounds, whatever the weapon had before.
void WeaponBehaviour::DetachAttachment(WeaponAttachmentBehaviour* attachment) {
  if (!attachment) return;
  attachment->transform()->SetParent(nullptr, true);
  attachment->gameObject()->SetLayer(0);
  if (attachment->_rigidbody) attachment->_rigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
  attachment->attachedTransform = nullptr;
  attachment->isAttached = false;
  if (attachment->attachmentType == AttachmentType::Ammo) ammoType = AmmoType::Default;
  attachments.erase(std::remove(attachments.begin(), attachments.end(), engine::Ref<WeaponAttachmentBehaviour>(attachment)),
                    attachments.end());
  if (auto kind = std::find(attachmentTypes.begin(), attachmentTypes.end(), attachment->attachmentType);
      kind != attachmentTypes.end())
    attachmentTypes.erase(kind);
  attachment->onDetached.Invoke();
  if (attachment->physicalBehaviour) attachment->physicalBehaviour->parent = nullptr;
  // Started before OnDetach turns the colliders back on, so that contact with the weapon does not
  // mount the item again at once.
  attachment->AttachCooldown();
  if (attachment->specificType == SpecificAttachment::Silencer) SetSilencer(false);
  attachment->OnDetach();
}

// Hides the shot particle, the flash sprite and the flash's first child while a silencer is on,
// and shows them again after. isSilenced makes MakeSound pick from the shared silenced sounds.
void WeaponBehaviour::SetSilencer(bool value) {
  if (shootParticle) shootParticle->gameObject()->SetActive(!value);
  if (muzzleFlash) {
    if (auto* look = muzzleFlash->GetComponent<engine::SpriteRenderer>()) look->SetEnabled(!value);
    if (muzzleFlash->transform()->childCount() > 0) muzzleFlash->transform()->GetChild(0)->gameObject()->SetActive(!value);
  }
  isSilenced = value;
}

}  // namespace game
