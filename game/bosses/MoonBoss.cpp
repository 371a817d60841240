/*
 * Runs a boss fight from delayed calls and tweens. Awake starts a timer that keeps picking
 * attacks; these search for nearby bodies, fly a candy or the boss itself at them and end in a
 * blast. Damage passes through HandleDamage, which leads to death or, once, to a breakdown that
 * pauses the fight and restarts it with faster attacks. The flag isFighting gates both attacks and
 * incoming damage, and isAttackBusy keeps the timer from starting an attack during a charge.
 * Callbacks outlive the call that made them, so they hold Refs and test them before use.
 */
#include "game/bosses/MoonBoss.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/bosses/BossHealthbar.h"
#include "game/bosses/BossParts.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/bosses/MoonBossSled.h"
#include "game/bosses/MoonieBossIntroduction.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/ShakeManager.h"
#include "game/core/StatisticsManager.h"
#include "game/tools/DragTool.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
namespace Tweens = engine::Tweens;

namespace {
// Shared by every moon boss so that searches and blasts never allocate; the tag tells
// the buffers apart.
template <typename T, int Tag>
std::vector<T>& Shared() {
  // The initializer runs once for each pair of type and tag, so the two collider buffers stay
  // separate: a blast does not overwrite the results of a target search.
  static std::vector<T> buffer = [] {
    std::vector<T> b;
    b.reserve(MoonBoss::kBufferSize);
    return b;
  }();
  return buffer;
}
std::vector<engine::Collider2D*>& BlastBuffer() { return Shared<engine::Collider2D*, 0>(); }
std::vector<engine::Collider2D*>& SearchBuffer() { return Shared<engine::Collider2D*, 1>(); }
std::vector<PhysicalBehaviour*>& TargetList() { return Shared<PhysicalBehaviour*, 2>(); }
int Overlap(Vec2 center, float radius, int32_t mask, std::vector<engine::Collider2D*>& out) {
  engine::ContactFilter2D filter;
  filter.SetLayerMask(mask);
  out.clear();
  engine::Physics2D::OverlapCircle(center, radius, filter, out);
  // Hits past the 64th are dropped after the query, so callers handle at most kBufferSize
  // colliders.
  if (out.size() > MoonBoss::kBufferSize) out.resize(MoonBoss::kBufferSize);
  return static_cast<int>(out.size());
}
Vec2 Flat(Vec3 v) { return {v.x, v.y}; }
Vec3 InDisc(float radius) {
  Vec2 r = engine::Random::insideUnitCircle() * radius;
  return {r.x, r.y, 0};
}
void Blast(const engine::Ref<engine::GameObject>& prefab, Vec3 at) {
  if (!prefab) return;
  // The copy is activated explicitly, so a prefab kept inactive still shows its blast.
  engine::Instantiate(prefab.get(), at, engine::Quaternion::identity())->SetActive(true);
}
void ImpulseShake(float amplitude, float degrees, Vec3 at) {
  if (ShakeManager::Instance) ShakeManager::Instance->ShakeImpulse(amplitude, degrees, true, Flat(at));
}
void DestroyObjectOf(const engine::Ref<PhysicalBehaviour>& body) {
  if (body) engine::Object::Destroy(body->gameObject());
}
}  // namespace

void MoonBoss::Reflect(engine::ComponentType& t) {
  t.Op("TakeDamage", &MoonBoss::TakeDamage)
      .Op("TakeBleedingDamage", &MoonBoss::TakeBleedingDamage)
      .Op("OnAttack1CandyDestroyed", &MoonBoss::OnAttack1CandyDestroyed);
}

// ---- the fight ----

void MoonBoss::Awake() {
  // An empty slot is not a sled: left in, the count would never reach zero and the field
  // could never fall.
  std::erase_if(sleds, [](const engine::Ref<MoonBossSled>& s) { return !s; });
  for (auto& sled : sleds) sled->Init(sledHealth, this);
  // Taken from the starting health, before any damage: 2000 gives a threshold of 1000.
  secondPhaseHealth = health * 0.5f;
  isFighting = true;
  ScheduleAttack(++_attackTimers);
  if (healthbar) healthbar->ActivateHealthBar(health);
  _effects.Take(postProcessingVolume.get());
}

// The attack timer runs on delayed calls, so it keeps time while the component waits to
// be enabled by the introduction.
void MoonBoss::ScheduleAttack(int generation) {
  engine::Ref<MoonBoss> self = this;
  Tweens::DelayedCall(
      engine::Random::Range(attackCooldown[0], attackCooldown[1]),
      [self, generation] {
        // A timer goes on only while its generation is the current one. Raising _attackTimers
        // therefore retires a pending call without having to cancel it.
        if (!self || !self->isFighting || generation != self->_attackTimers) return;
        // A busy boss skips this turn, but the timer is renewed all the same, so attacks resume
        // after the charge.
        if (!self->isAttackBusy) self->ChooseAttack();
        self->ScheduleAttack(generation);
      },
      false, this);
}

void MoonBoss::ChooseAttack() {
  // The upper bound of the integer Range is excluded, so the draw is 0 or 1 and the charge comes
  // up half the time in the second phase. Before that the barrage is the sole choice.
  if (isSecondPhase && engine::Random::Range(0, 2) == 1) DoAttack2();
  else DoAttack1();
}

// ---- damage ----

void MoonBoss::TakeDamage(int damage) {
  // Direct hits need the field down and the fight running. They are also refused during the return
  // from a charge and for 0.025 s after the last accepted hit, so several contacts in one instant
  // count once.
  if (isDead || !isFieldDestroyed || !isFighting || isDamageImmunity || isDamageCooldown) return;
  isDamageCooldown = true;
  engine::Ref<MoonBoss> self = this;
  Tweens::DelayedCall(
      0.025f,
      [self] {
        if (self) self->isDamageCooldown = false;
      },
      true, this);
  HandleDamage(static_cast<float>(damage), 1, true);
}

void MoonBoss::TakeBleedingDamage(int damage) {
  // Bleeding skips the field, the immunity and the cooldown, but not the breakdown, when
  // isFighting is false. With the default multiplier 100 points take off 30.
  if (!isDead && isFighting) HandleDamage(static_cast<float>(damage), bleedingMultiplier, false);
}

void MoonBoss::HandleDamage(float damage, float multiplier, bool flash) {
  health -= damage * multiplier;
  if (flash) BossParts::Flash(mainSpriteRenderer.get(), damageColor, visualDamageTime);
  // Unlike the Halloween boss, exactly 0 kills.
  if (health <= 0) OnDead();
  else if (!isSecondPhase && health <= secondPhaseHealth) StartBreakdown();
  if (healthbar) healthbar->UpdateSlider(health);
}

void MoonBoss::OnAttack1CandyDestroyed() { LoseCandy(); }

// The floor of 0 matters to DoAttack1: a count of -1 would give it 4 free places instead of
// kMaxCandies.
void MoonBoss::LoseCandy() { activeAttack1Candies = std::max(0, activeAttack1Candies - 1); }

// ---- sleds and field ----

void MoonBoss::OnDestroyedSled(MoonBossSled* sled) {
  // Once the field has fallen, further reports are ignored, so the dissolve is started once. The
  // erase below also drops sleds whose objects are already gone.
  if (isFieldDestroyed) return;
  std::erase_if(sleds, [sled](const engine::Ref<MoonBossSled>& s) { return !s || s.get() == sled; });
  if (sleds.empty()) DestroyField();
}

void MoonBoss::DestroyField() {
  // Set before the dissolve begins, so direct hits count at once and not 2 s later when the
  // picture has faded.
  isFieldDestroyed = true;
  engine::GameObject* shield = field.get();
  if (!shield) return;
  engine::Ref<engine::GameObject> shieldRef = shield;
  engine::Ref<engine::SpriteRenderer> picture = fieldSpriteRenderer;
  // The tween's progress lives on the heap because the getter and setter share it long after this
  // method has returned.
  auto value = std::make_shared<float>(0.0f);
  Tweens::To<float>([value] { return *value; },
                    [value, picture](float v) {
                      *value = v;
                      if (picture) picture->material()->SetFloat("_Dissolve", v);
                    },
                    1.0f, 2.0f, shield)
      .SetEase(engine::EaseType::Linear)
      .SetUpdate(engine::UpdateKind::Unscaled)
      .OnComplete([shieldRef] {
        if (shieldRef) shieldRef->SetActive(false);
      });
  if (engine::GameObject* light = fieldLight.get()) {
    engine::Ref<engine::GameObject> lightRef = light;
    Tweens::Scale(light->transform(), 0.0f, 2.0f).SetUpdate(engine::UpdateKind::Unscaled).OnComplete([lightRef] {
      if (lightRef) lightRef->SetActive(false);
    });
  }
}

// ---- targets and blasts ----

const std::vector<PhysicalBehaviour*>& MoonBoss::FindAttack1Targets() {
  std::vector<PhysicalBehaviour*>& list = TargetList();
  list.clear();
  Vec3 self = transform()->position();
  // The dragged object is added by distance alone, so it can be a target even when its layer is
  // not in attack1TargetMask. Its place at the front gives it no priority, as both attacks choose
  // at random.
  if (DragTool::Instance)
    if (engine::GameObject* dragged = DragTool::draggedObject.get())
      if ((dragged->transform()->position() - self).magnitude() <= attack1Radius)
        if (auto* body = dragged->GetComponentInParent<PhysicalBehaviour>()) list.push_back(body);
  std::vector<engine::Collider2D*>& found = SearchBuffer();
  Overlap(Flat(self), attack1Radius, attack1TargetMask, found);
  for (engine::Collider2D* c : found) {
    auto* body = c->GetComponentInParent<PhysicalBehaviour>();
    // A body with several colliders is found several times but listed once, so it neither gets two
    // candies nor a higher chance of being picked.
    if (body && std::ranges::find(list, body) == list.end()) list.push_back(body);
  }
  return list;
}

void MoonBoss::DestroyNearbyObjects(Vec3 center) {
  std::vector<engine::Collider2D*>& found = BlastBuffer();
  Overlap(Flat(center), explosionDestroyRadius, destructionMask, found);
  for (engine::Collider2D* c : found) {
    // Trigger colliders do not count as being hit; a body is destroyed only through a solid
    // collider in range.
    if (c->isTrigger()) continue;
    if (auto* body = c->GetComponentInParent<PhysicalBehaviour>()) engine::Object::Destroy(body->gameObject());
  }
}

std::optional<Vec3> MoonBoss::Ground() const {
  // Looks straight down for at most 200 units. An empty result means there is no ground to aim at,
  // which callers must handle.
  engine::RaycastHit2D hit = engine::Physics2D::Raycast(Flat(transform()->position()), {0, -1}, 200, groundMask);
  if (!hit) return std::nullopt;
  return Vec3{hit.point.x, hit.point.y, 0};
}

// ---- the candy barrage ----

void MoonBoss::DoAttack1() {
  if (isDead || !isFighting || isAttackBusy) return;
  // Candies still waiting or flying take up places: with 2 of them out, one more may be thrown.
  int free = kMaxCandies - activeAttack1Candies;
  if (free <= 0) return;
  // This is the very list that FindAttack1Targets fills; that method returns it as const, and the
  // shuffle below needs to reorder it.
  std::vector<PhysicalBehaviour*>& targets = TargetList();
  FindAttack1Targets();
  std::optional<Vec3> ground = Ground();
  int count = 0;
  int n = static_cast<int>(targets.size());
  if (n > 0) {
    count = engine::Random::RangeInclusive(1, std::min(free, n));
    // A partial shuffle: after step i the first i + 1 entries are a random choice without repeats.
    // With 3 free places and 5 targets, 1 to 3 candies are thrown, each at a different body.
    for (int i = 0; i < count; ++i) std::swap(targets[i], targets[engine::Random::Range(i, n)]);
  } else if (ground) {
    count = engine::Random::RangeInclusive(1, free);
  } else {
    // With neither a target nor ground the attack is dropped, and the timer tries again later.
    return;
  }
  Vec3 origin = attack1Origin ? attack1Origin->position() : transform()->position();
  for (int i = 0; i < count; ++i) {
    PhysicalBehaviour* body = n > 0 ? targets[i] : nullptr;
    Vec3 start = origin + InDisc(originRadius);
    if (!candyPrefab) continue;
    engine::GameObject* candy = engine::Instantiate(candyPrefab.get(), start, engine::Quaternion::identity());
    candy->SetActive(true);
    // The candy grows from nothing in 0.315 s, about the shortest wait before its flight, which is
    // 0.3 s.
    candy->transform()->SetLocalScale(Vec3{});
    Tweens::Scale(candy->transform(), 1.0f, 0.315f);
    // Counted when created, not when launched, so the limit also covers candies still waiting.
    ++activeAttack1Candies;
    // Without any target the candy comes down on the ground somewhere along it.
    Vec3 fallback = ground ? *ground : Vec3{};
    if (n == 0) fallback.x += engine::Random::Range(-57.0f, 57.0f);
    LaunchCandy(candy, start, body, fallback);
  }
}

void MoonBoss::LaunchCandy(engine::GameObject* candy, Vec3 start, PhysicalBehaviour* body, Vec3 fallback) {
  Vec3 aim = body ? body->transform()->position() : fallback;
  // The duration is fixed by the distance at the throw: 30 units at speed 20 take 1.5 s. A target
  // that moves away makes the candy faster, not later. The lower bound on speed prevents a
  // division by zero.
  float flight = (aim - start).magnitude() / std::max(attack1CandySpeed, 0.01f);
  engine::Ref<MoonBoss> self = this;
  engine::Ref<engine::GameObject> candyRef = candy;
  engine::Ref<PhysicalBehaviour> bodyRef = body;
  float delay = 0.35f + engine::Random::Range(-0.05f, 0.5f);
  Tweens::DelayedCall(
      delay,
      [self, candyRef, bodyRef, start, fallback, flight] {
        if (!self) return;
        // A candy lost during the wait gives its place back here, because the flight whose end
        // would do so is never started.
        if (!candyRef) {
          self->LoseCandy();
          return;
        }
        auto last = std::make_shared<Vec3>(bodyRef ? bodyRef->transform()->position() : fallback);
        auto t = std::make_shared<float>(0.0f);
        float spin = self->attack1CandySpinSpeed;
        Tweens::To<float>([t] { return *t; },
                          [t, last, candyRef, bodyRef, start, spin](float v) {
                            *t = v;
                            // The aim follows a living target. If the target disappears, the last
                            // known position stays and the candy finishes its flight there.
                            if (bodyRef) *last = bodyRef->transform()->position();
                            if (!candyRef) return;
                            engine::Transform* c = candyRef->transform();
                            // Interpolating from the fixed start to the moving aim brings the
                            // candy exactly onto the target at v = 1, however far it has moved.
                            c->SetPosition(Vec3::Lerp(start, *last, v));
                            c->SetEulerAngles({0, 0, c->eulerAngles().z + spin * engine::Time::deltaTime()});
                          },
                          1.0f, flight, self.get())
            .SetEase(engine::EaseType::Linear)
            .OnComplete([self, candyRef, bodyRef] {
              if (self) self->ProcessCandyHit(candyRef.get(), bodyRef.get());
            });
      },
      false, this);
}

void MoonBoss::ProcessCandyHit(engine::GameObject* candy, PhysicalBehaviour* body) {
  // The target is destroyed directly, so it need not match destructionMask or lie within the blast
  // radius.
  if (body) engine::Object::Destroy(body->gameObject());
  if (candy) {
    Vec3 at = candy->transform()->position();
    ImpulseShake(2, 5, at);
    Blast(explosionPrefab, at);
    DestroyNearbyObjects(at);
    engine::Object::Destroy(candy);
  }
  // Outside the check above, so the place is freed even when the candy no longer exists.
  LoseCandy();
}

// ---- the spinning charge ----

void MoonBoss::DoAttack2() {
  if (isDead || !isFighting || isAttackBusy) return;
  const std::vector<PhysicalBehaviour*>& targets = FindAttack1Targets();
  std::optional<Vec3> ground = Ground();
  if (!ground && targets.empty()) return;
  PhysicalBehaviour* body =
      targets.empty() ? nullptr : targets[engine::Random::Range(0, static_cast<int>(targets.size()))];
  Vec3 aim = ground ? *ground : Vec3{};
  if (body) aim = body->transform()->position();
  else aim = aim + InDisc(3);
  Vec3 start = transform()->position();
  isAttackBusy = true;
  // The motion component stays off while the tweens write position and rotation; the completion
  // callback turns it on again.
  if (motion) motion->SetEnabled(false);
  float seconds = std::max(spinTime, 0.1f);
  // The default 8 turns make 2880 degrees, spread evenly over 4 s.
  float turns = static_cast<float>(spinTimes) * 360.0f;
  float startZ = transform()->eulerAngles().z;
  engine::Ref<MoonBoss> self = this;
  engine::Ref<PhysicalBehaviour> bodyRef = body;
  auto spun = std::make_shared<float>(0.0f);
  Tweens::To<float>([spun] { return *spun; },
                    [spun, self, startZ](float v) {
                      *spun = v;
                      if (self) self->transform()->SetEulerAngles({0, 0, startZ + v});
                    },
                    turns, seconds, this)
      .SetEase(engine::EaseType::Linear);
  auto t = std::make_shared<float>(0.0f);
  auto last = std::make_shared<Vec3>(aim);
  // Shared by all updates of the tween, so the strike happens once, in the first update that
  // reaches 0.1.
  auto struck = std::make_shared<bool>(false);
  Tweens::To<float>([t] { return *t; },
                    [t, last, struck, self, bodyRef, start](float v) {
                      *t = v;
                      if (!self) return;
                      if (bodyRef) *last = bodyRef->transform()->position();
                      // The first tenth of the progress is the dash out and the rest the way back:
                      // v = 0.05 gives k = 0.5, 0.1 gives 1, 0.55 gives 0.5 and 1 gives 0. As v is
                      // eased, a charge of 4 s strikes after about 0.9 s.
                      float k = std::clamp(v <= 0.1f ? v / 0.1f : (1 - v) / 0.9f, 0.0f, 1.0f);
                      self->transform()->SetPosition(Vec3::Lerp(start, *last, k));
                      if (v >= 0.1f && !*struck) {
                        *struck = true;
                        // Immunity covers the way back; during the dash out the boss can still be
                        // hit.
                        self->isDamageImmunity = true;
                        self->ProcessAttack2Hit(bodyRef.get());
                      }
                    },
                    1.0f, seconds, this)
      .SetEase(engine::EaseType::InOutQuad)
      .OnComplete([self] {
        if (!self) return;
        // Levels the boss, whatever angle it had when the spin began.
        self->transform()->SetRotation(engine::Quaternion::identity());
        if (self->motion) self->motion->SetEnabled(true);
        self->isAttackBusy = false;
        self->isDamageImmunity = false;
      });
}

void MoonBoss::ProcessAttack2Hit(PhysicalBehaviour* body) {
  if (body) engine::Object::Destroy(body->gameObject());
  // The blast is centred on the boss, which at this moment is at or just past the turning point of
  // its dash.
  Vec3 at = transform()->position();
  ImpulseShake(2.5f, 7, at);
  Blast(explosionPrefab, at);
  DestroyNearbyObjects(at);
}

// ---- second phase ----

void MoonBoss::StartBreakdown() {
  isFighting = false;
  // Needed besides isFighting: a timer of up to 6 s can outlast the 3 s breakdown, find the fight
  // running again and keep going next to the one EndBreakdown starts.
  ++_attackTimers;
  // Stays true from here on, so HandleDamage cannot start a second breakdown.
  isSecondPhase = true;
  if (musicManager) musicManager->PlayPhaseTwoTransition();
  engine::Ref<MoonBoss> self = this;
  Tweens::DelayedCall(
      breakdownTime * 0.6f,
      [self] {
        if (!self) return;
        float rest = self->breakdownTime * 0.4f;
        self->StartCoroutine(BossScreenEffects::Ramp(self->_effects, rest, 0.3f, 0.85f, 0.3f, 0.85f));
        if (ShakeManager::Instance) ShakeManager::Instance->Shake(0.5f, rest, false);
      },
      false, this);
  if (motion) motion->PauseMotion(0.35f);
  SetEyes(false, false);
  Tweens::DelayedCall(
      breakdownTime,
      [self] {
        if (self) self->EndBreakdown();
      },
      false, this);
}

void MoonBoss::EndBreakdown() {
  isAttackBusy = false;
  isFighting = true;
  // Changes the stored range in place: 3 to 6 s becomes 1.5 to 3 s for the rest of the fight. It
  // must come before ScheduleAttack, which draws its delay at once.
  for (float& value : attackCooldown) value *= 0.5f;
  ScheduleAttack(++_attackTimers);
  if (motion) motion->ResumeMotion(0.35f);
  SetEyes(true, false);
}

void MoonBoss::SetEyes(bool open, bool withSockets) {
  for (size_t i = 0; i < eyes.size(); ++i) {
    engine::GameObject* eye = eyes[i].get();
    if (!eye) continue;
    Vec3 s = eye->transform()->localScale();
    // Only the height changes: an open eye always gets a y scale of 1, whatever it had before,
    // while x and z are kept.
    engine::TweenHandle tween = Tweens::Scale(eye->transform(), Vec3{s.x, open ? 1.0f : 0.0f, s.z}, 0.5f);
    // Sockets are matched to eyes by index, and the lists may differ in length. A socket is hidden
    // once its eye has finished closing.
    if (withSockets && i < eyeParents.size()) {
      engine::Ref<engine::GameObject> socket = eyeParents[i];
      tween.OnComplete([socket] {
        if (socket) socket->SetActive(false);
      });
    }
  }
}

// ---- death ----

void MoonBoss::OnDead() {
  isFighting = false;
  // Both damage entries return from now on, so later hits cannot run the death sequence again.
  isDead = true;
  if (healthbar) healthbar->DeactivateHealthBar();
  if (motion) motion->PauseMotion(0.35f);
  StartCoroutine(BossScreenEffects::FadeOut(_effects, 2.0f));
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (auto& sprite : spritesToDissolve) {
    if (!sprite || !dissolveMaterial) continue;
    // Each sprite gets its own copy, so dissolving them leaves dissolveMaterial itself unchanged.
    sprite->SetSharedMaterial(std::make_shared<engine::Material>(*dissolveMaterial));
    materials.push_back(sprite->sharedMaterial());
  }
  engine::Ref<MoonBoss> self = this;
  BossParts::Dissolve(materials, dissolveProperty, 6.0f, [self] {
    if (!self) return;
    Tweens::DelayedCall(3.0f, [self] {
      if (!self) return;
      // The reference is taken before the boss is switched off, and the outro starts last, when
      // the boss is already hidden.
      engine::Ref<MoonieBossIntroduction> outro = self->introduction;
      self->gameObject()->SetActive(false);
      if (outro) outro->StartOutro();
    });
  });
  SetEyes(false, true);
  if (musicManager) musicManager->PlayDeathMusic();
  // The defeat is recorded right away, without waiting for the dissolve or the outro.
  if (StatisticsManager::Instance) StatisticsManager::Instance->SetDefeatedBoss(kBossId);
}

}  // namespace game
