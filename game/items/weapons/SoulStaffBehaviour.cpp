/*
 * The staff has two powers with separate cooldowns: a pull that drags nearby bodies towards it,
 * and a laser. Fire works out the whole shot at once: Aim fixes origin and direction, CollectHits
 * lists the targets and the beam length, and StartBeam begins the display. Update then moves the
 * beam through extending, waiting and fading, and the listed targets are struck only when its head
 * arrives. The state field decides what each frame does, and HideLine returns it to idle.
 */
#include "game/items/weapons/SoulStaffBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ShakeManager.h"
#include "game/core/Utility.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/items/weapons/BodySlicer.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

void Sound(const engine::AudioClip::Ptr& clip, Vec3 at) {
  if (clip) AudioManager::SpawnSource(at, clip, 1, 1, 1);
}

void Shake(float amplitude) {
  if (ShakeManager::Instance) ShakeManager::Instance->ShakeImpulse(amplitude, 0, false);
}

}  // namespace

void SoulStaffBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Fire", &SoulStaffBehaviour::Fire);
  t.Op("PullThings", &SoulStaffBehaviour::PullThings);
}

void SoulStaffBehaviour::Awake() {
  if (!lr) lr = GetComponentInChildren<engine::LineRenderer>(true);
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  if (!lr) return;
  lr->useWorldSpace = true;
  lr->SetPositionCount(2);
  lr->SetEnabled(false);
  // The fade shrinks the line's widths, so the originals are kept here for the next shot to
  // restore.
  baseStartWidth = lr->startWidth();
  baseEndWidth = lr->endWidth();
}

void SoulStaffBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // A knock of at least collisionThreshold sets off the pull without any user action.
  if (pullThings && Utility::Impulse(collision.contacts) >= collisionThreshold) PullThings();
}

engine::Routine SoulStaffBehaviour::Cooldown() {
  isCooldown = true;
  co_await engine::wait::Seconds(cooldown);
  isCooldown = false;
}

engine::Routine SoulStaffBehaviour::LaserCooldown() {
  isLaserCooldown = true;
  co_await engine::wait::Seconds(laserCooldown);
  isLaserCooldown = false;
  Sound(reloadSound, transform()->position());
}

// Every free body around is drawn to the staff, once per collider it has in range.
void SoulStaffBehaviour::PullThings() {
  if (isCooldown) return;
  StartCoroutine(Cooldown());
  Vec2 at(transform()->position());
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at, pullRadius, engine::Physics2D::AllLayers)) {
    if (c->isTrigger() || c->gameObject() == gameObject()) continue;
    engine::Rigidbody2D* body = c->attachedRigidbody();
    if (!body || body->bodyType() != engine::RigidbodyType2D::Dynamic) continue;
    Vec2 toStaff = (at - body->position()).normalized();
    // Multiplying by the mass gives light and heavy bodies the same acceleration.
    body->AddForce(toStaff * body->mass() * pullForce * engine::Time::deltaTime());
  }
  if (pullParticle) {
    pullParticle->gameObject()->SetActive(true);
    pullParticle->Play();
  }
  Shake(1);
  Sound(kickSound, transform()->position());
}

void SoulStaffBehaviour::Fire() {
  if (isLaserCooldown) return;
  // A delay left from the previous shot could otherwise start fading the new beam too early.
  CancelEndDelay();
  StopAllCoroutines();
  // Stopping the coroutines also kills a running pull cooldown, which would then never clear its
  // flag. The laser cooldown has to start after the stop for the same reason.
  isCooldown = false;
  StartCoroutine(LaserCooldown());
  Shake(2);
  Sound(laserSound, transform()->position());
  if (animator) animator->SetTrigger(animationKey);
  // The order matters: the recoil and CollectHits need the direction set by Aim, and StartBeam
  // needs the length found by CollectHits.
  Aim();
  if (recoilForce != 0 && rb) rb->AddForce(-shotDir * recoilForce, engine::ForceMode2D::Impulse);
  CollectHits();
  StartBeam();
}

void SoulStaffBehaviour::Aim() {
  engine::Transform* from = laserPoint ? laserPoint.get() : transform();
  Vec3 p = from->position();
  shotOrigin = {p.x + originOffset.x, p.y + originOffset.y, 0};
  // Only the drawn line starts here; rays and distances are measured from shotOrigin.
  visualOrigin = visualStartPoint ? visualStartPoint->position() : shotOrigin;
  shotDir = transform()->up();
  if (shotAngleOffset == 0) return;
  float side = transform()->localScale().x > 0 ? 1.0f : -1.0f;
  // Degrees to radians, then a counter-clockwise turn: an offset of 90 turns up (0, 1) into (-1,
  // 0), which a mirrored staff negates to (1, 0).
  float a = shotAngleOffset / 57.29578f;
  shotDir = Vec2{shotDir.x * std::cos(a) - shotDir.y * std::sin(a), shotDir.x * std::sin(a) + shotDir.y * std::cos(a)} * side;
}

// The beam passes soft things while its force and reach last; it ends on the first it
// cannot pass, or runs through it when it will cut it.
void SoulStaffBehaviour::CollectHits() {
  std::vector<engine::RaycastHit2D> hits = engine::Physics2D::RaycastAll(Vec2(shotOrigin), shotDir, maxDistance);
  // The loop below spends force and reach from the nearest target outwards, so it relies on this
  // order.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  targetLen = maxDistance;
  // Sized for every ray hit, though skipped colliders take no slot; pendingHitCount says how many
  // entries are valid.
  pendingHits.assign(hits.size(), {});
  pendingHitCount = 0;
  hitsApplied = false;
  float force = lumbagoForce, reach = lumbagoDistance;
  int passes = 0;
  for (const engine::RaycastHit2D& hit : hits) {
    if (!hit.collider || hit.collider->isTrigger() || hit.collider->gameObject() == gameObject()) continue;
    targetLen = hit.distance;
    auto* body = hit.collider->GetComponent<PhysicalBehaviour>();
    LumbagableObject* soft = body ? body->lumbagableBehaviour.get() : nullptr;
    float d = (Vec2(hit.collider->transform()->position()) - Vec2(shotOrigin)).magnitude();
    bool passes_ = false;
    // The first soft target costs nothing; later ones use up force and reach. With a force of 10
    // and strengths of 4, the second leaves 6 and the third 2, so the fourth stops the beam. A
    // reach of 20 with a weakening of 2 and a target 3 away becomes 20 / 2 - 3 = 7.
    if (soft && reach > d && force >= soft->strength) {
      if (passes > 0) {
        force -= soft->strength;
        reach = reach / lumbagoDistanceWeakening - d;
      }
      ++passes;
      passes_ = static_cast<float>(engine::Random::RangeInclusive(0, 100)) <= lumbagoChance;
    }
    // Recorded before the stop test, so the target that ends the beam is struck as well.
    pendingHits[static_cast<size_t>(pendingHitCount++)] = {hit.point, hit.collider, body};
    if (passes_) continue;
    float exit = 0;
    if (slice && body && body->affectedBySlice && !body->bombBehaviour && TryGetExitDistance(hit.collider, hit.distance, exit))
      targetLen = std::min(exit, maxDistance);
    break;
  }
}

void SoulStaffBehaviour::StartBeam() {
  headLen = 0;
  currentWidthT = 1;
  if (lr) {
    lr->SetStartWidth(baseStartWidth);
    lr->SetEndWidth(baseEndWidth);
    lr->SetEnabled(true);
    lr->SetPositions(std::vector<Vec3>{visualOrigin, shotOrigin});
  }
  // The speed comes from the full range, so near targets are reached sooner: with a range of 100
  // and an extendTime of 0.5 it is 200 per second, and a target 20 away is hit after 0.1 seconds.
  extendSpeed = extendTime > 0 ? maxDistance / extendTime : std::numeric_limits<float>::infinity();
  fadeSpeed = endTime > 0 ? 1 / endTime : std::numeric_limits<float>::infinity();
  if (extendTime > 0) {
    state = LaserState::Extending;
    return;
  }
  // Without an extend time the beam is at full length at once and strikes within the same call.
  headLen = targetLen;
  ApplyHits();
  state = LaserState::WaitingEndDelay;
  ScheduleEndDelay();
}

void SoulStaffBehaviour::ApplyHits() {
  if (hitsApplied) return;
  hitsApplied = true;
  for (int32_t i = 0; i < pendingHitCount; ++i) {
    PendingHit& hit = pendingHits[static_cast<size_t>(i)];
    // A target may have been destroyed since the ray was cast, or by an earlier hit in this loop.
    if (hit.col) OnHitTarget(hit.point, hit.col.get(), hit.pb.get());
  }
}

void SoulStaffBehaviour::Update() {
  float dt = engine::Time::deltaTime();
  switch (state) {
    case LaserState::Idle: return;
    case LaserState::Extending:
      headLen = engine::Mathf::MoveTowards(headLen, targetLen, extendSpeed * dt);
      if (engine::Mathf::Approximately(headLen, targetLen)) {
        ApplyHits();
        state = LaserState::WaitingEndDelay;
        ScheduleEndDelay();
      }
      break;
    case LaserState::WaitingEndDelay: break;
    case LaserState::Fading:
      currentWidthT = engine::Mathf::MoveTowards(currentWidthT, 0, fadeSpeed * dt);
      if (lr) {
        lr->SetStartWidth(baseStartWidth * currentWidthT);
        lr->SetEndWidth(baseEndWidth * currentWidthT);
      }
      if (engine::Mathf::Approximately(currentWidthT, 0)) {
        HideLine();
        // Leaving here avoids redrawing a line that has just been hidden.
        return;
      }
      break;
  }
  if (state != LaserState::Idle) Draw();
}

void SoulStaffBehaviour::Draw() {
  if (!lr) return;
  // Origin and direction are those stored at the shot, so the beam stays in place even if the
  // staff moves or turns meanwhile.
  Vec2 head = Vec2(shotOrigin) + shotDir * headLen;
  lr->SetPositions(std::vector<Vec3>{visualOrigin, {head.x, head.y, 0}});
}

void SoulStaffBehaviour::HideLine() {
  if (lr) lr->SetEnabled(false);
  state = LaserState::Idle;
}

void SoulStaffBehaviour::ScheduleEndDelay() {
  if (endTimeDelay <= 0) {
    BeginFade();
    return;
  }
  engine::Ref<SoulStaffBehaviour> self = this;
  // The callback can outlive the staff, so it checks its reference first, and it starts the fade
  // only if the beam is still waiting.
  endDelay_ = engine::Tweens::DelayedCall(endTimeDelay, [self] {
    if (!self) return;
    self->endDelayTweenId = -1;
    if (self->state == LaserState::WaitingEndDelay) self->BeginFade();
  });
  // Merely a marker that a delay is pending, with -1 for none; the handle that can cancel it is
  // endDelay_.
  endDelayTweenId = 1;
}

void SoulStaffBehaviour::CancelEndDelay() {
  endDelay_.Kill();
  endDelayTweenId = -1;
}

void SoulStaffBehaviour::BeginFade() {
  if (endTime <= 0) {
    HideLine();
    return;
  }
  currentWidthT = 1;
  state = LaserState::Fading;
}

// Farther objects are yanked harder: the push runs along the unnormalised offset.
void SoulStaffBehaviour::OnHitTarget(Vec2 hitPoint, engine::Collider2D*, PhysicalBehaviour* pb) {
  if (explosionPrefab) engine::Instantiate(explosionPrefab.get(), {hitPoint.x, hitPoint.y, 0}, engine::Quaternion::identity());
  if (!pb) return;
  // Damage equal to the current health, so the amount dealt adapts to the target.
  if (LivingBehaviour* living = pb->living.get()) living->Damage(living->health, true, true, false, 1);
  pb->Push(laserPushForce, Vec2(transform()->position()) - Vec2(pb->transform()->position()));
  if (pb->bombBehaviour) pb->bombBehaviour->Explosive();
  if (slice) SliceAlongShot(hitPoint, pb);
}

void SoulStaffBehaviour::SliceAlongShot(Vec2 hitPoint, PhysicalBehaviour* pb) {
  if (!BodySlicer::active || !pb || pb->bombBehaviour || !pb->affectedBySlice) return;
  // Half the sprite's diagonal plus a margin carries the cut past both sides wherever the hit
  // lies: extents of (3, 4) give 5.5 each way.
  float h = 0.5f;
  if (auto* look = pb->GetComponent<engine::SpriteRenderer>()) h += Vec2(look->bounds().extents).magnitude();
  BodySlicer::active->SliceSingle(pb, hitPoint - shotDir * h, hitPoint + shotDir * h);
}

// Finds the far side by casting a ray backwards from beyond the collider. With an entry at 10 and
// a bounds size of (3, 4), d is 5.1 and the ray starts at 15.1; if it meets the collider after
// 2.1, the exit is at 13. On failure exitDist stays at the entry distance.
bool SoulStaffBehaviour::TryGetExitDistance(engine::Collider2D* col, float entryDist, float& exitDist) const {
  exitDist = entryDist;
  engine::Bounds b = col->bounds();
  float d = Vec2(b.extents * 2).magnitude() + 0.1f;
  float c = entryDist + d;
  Vec2 from = Vec2(shotOrigin) + shotDir * c;
  for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(from, -shotDir, d)) {
    if (hit.collider != col) continue;
    exitDist = c - hit.distance;
    return exitDist > entryDist;
  }
  return false;
}

}  // namespace game
