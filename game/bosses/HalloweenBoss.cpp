/*
 * Runs a boss fight in two phases. A timer coroutine picks between a hand sweep and souls thrown
 * from the head, while Update lets idle hands hover; hits on the head and arms drain one shared
 * health, which leads to a breakdown at half and to death below zero. Attacks are chains of tweens
 * and delayed calls: attackBusy admits one at a time, and isAttacking gates both the timer and
 * incoming hits. Callbacks hold Refs and test them, because the boss, a hand or a target may be
 * gone by the time they run.
 */
#include "game/bosses/HalloweenBoss.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/bosses/BossHealthbar.h"
#include "game/bosses/BossParts.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/core/AudioManager.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/ShakeManager.h"
#include "game/core/StatisticsManager.h"
#include "game/tools/DragTool.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
namespace Tweens = engine::Tweens;
namespace Mathf = engine::Mathf;

namespace {
constexpr const char* kHandAttack = "isAttack";
constexpr const char* kHeadAttack = "IsAttack";
constexpr float kGoldenAngle = 2.3999672f;

// A missing animator or parameter reads as false, so a hand without one counts as not attacking
// and may still hover.
bool GetBool(const engine::Animator* a, const char* name) { return a && a->HasParameter(name) && a->GetBool(name); }
void SetBool(engine::Animator* a, const char* name, bool value) {
  if (a && a->HasParameter(name)) a->SetBool(name, value);
}
Vec2 Flat(Vec3 v) { return {v.x, v.y}; }
float FlatDistance(Vec3 a, Vec3 b) { return Vec2::Distance(Flat(a), Flat(b)); }
// Points 0.01 or less apart give the unit vector to the right instead of a zero vector, so callers
// can scale the result and take its angle without a special case.
Vec3 Direction(Vec3 from, Vec3 to) {
  Vec3 d = to - from;
  return d.sqrMagnitude() <= 0.0001f ? Vec3{1, 0, 0} : d.normalized();
}
// The copy is switched on explicitly, so a prefab that is kept inactive still yields an active
// object. Without a prefab nothing is made and the result is null.
engine::GameObject* Spawn(const engine::Ref<engine::GameObject>& prefab, Vec3 at) {
  if (!prefab) return nullptr;
  engine::GameObject* made = engine::Instantiate(prefab.get(), at, engine::Quaternion::identity());
  made->SetActive(true);
  return made;
}
// What a struck body does: a breakable one breaks; any other is removed.
void RemoveBody(PhysicalBehaviour* body) {
  engine::GameObject* go = body->gameObject();
  if (body->disableInsteadDestroy) go->SetActive(false);
  else engine::Object::Destroy(go);
}
void EndDragOf(engine::GameObject* go) {
  if (go && DragTool::draggedObject.get() == go && DragTool::Instance) DragTool::Instance->ForceStopDrag();
}
void Shake(float intensity, float seconds, bool checkDistance, std::optional<Vec2> at = std::nullopt) {
  if (ShakeManager::Instance) ShakeManager::Instance->Shake(intensity, seconds, checkDistance, at);
}
}  // namespace

void HalloweenBoss::Reflect(engine::ComponentType& t) {
  t.Op("OnDamagedHead", &HalloweenBoss::OnDamagedHead)
      .Op("OnDamagedLArm", &HalloweenBoss::OnDamagedLArm)
      .Op("OnDamagedRArm", &HalloweenBoss::OnDamagedRArm);
}

// Arm 0 is the right hand and 1 the left, throughout this class. Callers write home, blend, locked
// and dead through the view to change the boss's own state, while transform, animator and smoke
// are pointers read at the time of the call; KillArm relies on that to keep hold of a hand it then
// clears.
HalloweenBoss::HandView HalloweenBoss::View(int arm) {
  if (arm == 0)
    return {rightHandTransform.get(), rightHandAnimator.get(), rightHandSmoke.get(), _rightHome, _rightHomeZ,
            seedR, rightHoverBlend, rightHoverLocked, rightArmDead};
  return {leftHandTransform.get(), leftHandAnimator.get(), leftHandSmoke.get(), _leftHome, _leftHomeZ,
          seedL, leftHoverBlend, leftHoverLocked, leftArmDead};
}

// ---- the fight ----

void HalloweenBoss::Awake() {
  // The resting pose has to be recorded before anything moves the hands, because hovering and the
  // return from a sweep both aim at it.
  for (int arm = 0; arm < 2; ++arm) {
    HandView h = View(arm);
    if (h.transform) {
      h.home = h.transform->localPosition();
      h.homeZ = h.transform->localEulerAngles().z;
    }
  }
  // Each hand gets its own offset into the sine waves of HoverHand, so the two do not bob in step.
  seedR = engine::Random::Range(0.0f, 1000.0f);
  seedL = engine::Random::Range(0.0f, 1000.0f);
  headTakenDamage = 0;
  bossMaxHealth = health;
  breakdownHealth = health * 0.5f;
  // With 1000 health and 10 teeth, a tooth goes for every 100 damage or more gathered. Without
  // teeth the division is skipped.
  damageToLoseTooth = tooths.empty() ? health : health / static_cast<float>(tooths.size());
  _effects.Take(postProcessingVolume.get());
}

void HalloweenBoss::Start() { StartFight(); }

void HalloweenBoss::StartFight() {
  isAttacking = true;
  StartCoroutine(AttackTimer());
  StartCoroutine(RandomSound());
  engine::Ref<HalloweenBoss> self = this;
  Tweens::DelayedCall(
      1.0f,
      [self] {
        if (self && self->healthbar) self->healthbar->ActivateHealthBar(self->bossMaxHealth);
      },
      true, this);
}

engine::Routine HalloweenBoss::AttackTimer() {
  // A breakdown ends this timer even when it is asleep; the next phase starts its own.
  int generation = ++_attackTimers;
  while (isAttacking && generation == _attackTimers) {
    // Waiting here frame by frame means the random cooldown starts after the previous attack has
    // released attackBusy, not while it still runs.
    if (attackBusy) {
      co_await engine::wait::NextFrame();
      continue;
    }
    co_await engine::wait::Seconds(engine::Random::Range(attackCooldown[0], attackCooldown[1]));
    // Checked again because the wait may have spanned a breakdown. If this timer holds generation
    // 1, StartBreakdown raises the counter to 2 and the timer started by EndBreakdown takes 3, so
    // the sleeper wakes, sees a mismatch and leaves.
    if (!isAttacking || generation != _attackTimers) co_return;
    if (!attackBusy) ChooseAttack();
  }
}

// The first phase uses the hands alone. In the second, the integer range yields 0 or 1, an even
// chance between sweep and souls, until both hands are dead and the souls are what is left.
void HalloweenBoss::ChooseAttack() {
  if (!isSecondPhase) DoAttack1();
  else if (leftArmDead && rightArmDead) DoAttack2();
  else if (engine::Random::Range(0, 2) == 1) DoAttack2();
  else DoAttack1();
}

engine::Routine HalloweenBoss::RandomSound() {
  while (enabled()) {
    co_await engine::wait::Seconds(static_cast<float>(engine::Random::Range(soundCooldown[0], soundCooldown[1])));
    PlayRandomSound();
  }
}

void HalloweenBoss::PlayRandomSound() {
  if (randomSounds.empty() || !audioSource) return;
  audioSource->PlayOneShot(randomSounds[engine::Random::Range(0, static_cast<int>(randomSounds.size()))]);
}

// AttackTimer polls the flag, so the pause between two attacks is this delay plus a fresh random
// cooldown.
void HalloweenBoss::ReleaseAttackBusyAfter(float seconds) {
  engine::Ref<HalloweenBoss> self = this;
  Tweens::DelayedCall(
      seconds,
      [self] {
        if (self) self->attackBusy = false;
      },
      false, this);
}

// ---- idle hands ----

void HalloweenBoss::Update() {
  float dt = engine::Time::deltaTime();
  HoverHand(View(0), dt);
  HoverHand(View(1), dt);
}

void HalloweenBoss::HoverHand(HandView h, float dt) {
  engine::Transform* hand = h.transform;
  if (!hand) return;
  // A hand that is locked, dead, in its attack animation or being tweened belongs to other code,
  // and moving it here would fight that motion. Resetting blend makes the bobbing grow from
  // nothing once the hand is idle again.
  if (h.locked || h.dead || GetBool(h.animator, kHandAttack) || Tweens::IsTweening(hand)) {
    h.blend = 0;
    return;
  }
  Vec3 position = hand->localPosition();
  float z = hand->localEulerAngles().z;
  if (!hoverEnabled) {
    float k = std::clamp(hoverReturn, 0.0f, 1.0f);
    hand->SetLocalPosition(position + (h.home - position) * k);
    // DeltaAngle takes the short way round: from 350 to 10 degrees it gives +20, where a plain
    // difference would swing the hand back by 340.
    hand->SetLocalEulerAngles({0, 0, z + Mathf::DeltaAngle(z, h.homeZ) * k});
    h.blend = 0;
    return;
  }
  h.blend = Mathf::MoveTowards(h.blend, 1, hoverBlendInSpeed * dt);
  float t = engine::Time::time() + h.seed;
  Vec3 goal = h.home + Vec3{0, hoverAmplitude * std::sin(t * hoverSpeed) * h.blend, 0};
  // Covers 35% of the remaining way per frame, so a hand left off its place glides back instead of
  // jumping; after three frames about 27% of the gap is left.
  hand->SetLocalPosition(position + (goal - position) * 0.35f);
  float goalZ = h.homeZ + hoverTiltZ * std::sin(t * hoverTiltSpeed) * h.blend;
  hand->SetLocalEulerAngles({0, 0, z + Mathf::DeltaAngle(z, goalZ) * 0.35f});
}

// ---- hits ----

void HalloweenBoss::StartDamageCooldown() {
  isDamageCooldown = true;
  engine::Ref<HalloweenBoss> self = this;
  Tweens::DelayedCall(
      damageCooldown,
      [self] {
        if (self) self->isDamageCooldown = false;
      },
      false, this);
}

// Hits are dropped while isAttacking is false, which covers the whole breakdown from
// StartBreakdown to EndBreakdown.
void HalloweenBoss::OnDamagedHead(int damage) {
  if (isDamageCooldown || !isAttacking) return;
  StartDamageCooldown();
  DealBossDamage(static_cast<float>(damage));
  for (auto& sprite : headSprites) BossParts::Flash(sprite.get(), damageColor, visualDamageTime);
}

void HalloweenBoss::OnDamagedLArm(int damage) { DamageArm(1, damage); }
void HalloweenBoss::OnDamagedRArm(int damage) { DamageArm(0, damage); }

// Takes the damage from the arm's own health and passes a share on to the boss: with
// limbLeakToBoss at 0.5, a hit of 10 sends 5 to DealBossDamage, where bossIncomingMul still
// applies.
void HalloweenBoss::DamageArm(int arm, int damage) {
  HandView h = View(arm);
  if (isDamageCooldown || h.dead || !isAttacking) return;
  StartDamageCooldown();
  float& armHealth = arm == 0 ? rArmHealth : lArmHealth;
  armHealth -= static_cast<float>(damage);
  for (auto& sprite : arm == 0 ? rArmSprites : lArmSprites) BossParts::Flash(sprite.get(), damageColor, visualDamageTime);
  if (limbLeakToBoss > 0) DealBossDamage(limbLeakToBoss * static_cast<float>(damage));
  if (armHealth > 0) return;
  // Must come before the penalty. The penalty can kill the boss, and Death then hits both arms
  // again; an arm already marked dead turns that hit away.
  KillArm(arm);
  ApplyLimbDeathPenalty();
}

void HalloweenBoss::DealBossDamage(float dmg) {
  if (dmg <= 0 || isDead) return;
  // The multiplier scales the loss of health alone. The tooth counter below adds the plain dmg,
  // whether it came from the head, an arm's leak or a lost limb.
  health -= bossIncomingMul * dmg;
  if (health < 0) {
    // Exactly 0 leaves the boss alive until the next hit.
    health = 0;
    if (healthbar) healthbar->UpdateSlider(0);
    OnDead();
    return;
  }
  if (healthbar) healthbar->UpdateSlider(health);
  // The isSecondPhase test lets the breakdown start once, although health stays under the
  // threshold from then on.
  if (!isSecondPhase && health <= breakdownHealth) StartBreakdown();
  headTakenDamage += dmg;
  if (headTakenDamage >= damageToLoseTooth && !tooths.empty()) LoseTooth();
}

// Takes one random tooth and sets the counter back to 0, so damage beyond the threshold is not
// carried over: with a threshold of 100, a single hit of 250 costs one tooth and the other 150 are
// dropped. The entry is erased even when its object is already gone.
void HalloweenBoss::LoseTooth() {
  int index = engine::Random::Range(0, static_cast<int>(tooths.size()));
  engine::GameObject* tooth = tooths[index].get();
  if (tooth && toothParticle) toothParticle->transform()->SetPosition(tooth->transform()->position());
  if (tooth) tooth->SetActive(false);
  tooths.erase(tooths.begin() + index);
  headTakenDamage = 0;
  if (toothParticle) toothParticle->Play();
}

// ---- hands coming off ----

void HalloweenBoss::KillLeftArm() { KillArm(1); }
void HalloweenBoss::KillRightArm() { KillArm(0); }

// Marks the hand dead, lets it fall and clears the boss's reference to it, so that later views
// have no transform and hovering and sweeps leave it alone. The local copy of the reference stays
// behind for the delayed cleanup.
void HalloweenBoss::KillArm(int arm) {
  HandView h = View(arm);
  h.dead = true;
  SimpleDetachArm(h.transform, h.animator);
  h.locked = true;
  h.blend = 0;
  engine::Ref<engine::Transform> hand = h.transform;
  if (hand) {
    Spawn(armExplosionPrefab, hand->position());
    hand->gameObject()->SetLayer(BossParts::kFallenLayer);
  }
  (arm == 0 ? rightHandTransform : leftHandTransform) = nullptr;
  if (engine::ParticleSystem* particle = (arm == 0 ? rArmParticle : lArmParticle).get()) particle->Stop();
  engine::Ref<engine::Animator> animator = h.animator;
  Tweens::DelayedCall(1.0f, [animator] {
    if (animator) animator->SetEnabled(false);
  });
  // The fallen hand has 3.5 seconds to tumble; then it loses its body and its collider is switched
  // off, so it stays where it ended up.
  Tweens::DelayedCall(3.5f, [hand] {
    if (!hand) return;
    if (auto* body = hand->gameObject()->GetComponent<engine::Rigidbody2D>()) engine::Object::Destroy(body);
    if (auto* collider = hand->gameObject()->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  });
  // Detaching kills the hand's tweens, which can cut a sweep short before its last step frees
  // attackBusy. Without this release the timer could wait on the flag for good.
  if (attackBusy) ReleaseAttackBusyAfter(0.25f);
}

void HalloweenBoss::SimpleDetachArm(engine::Transform* hand, engine::Animator* animator) {
  if (!hand) return;
  // Running tweens are stopped before the drop, since they would go on setting the position of a
  // hand that now has to follow physics.
  Tweens::Kill(hand);
  SetBool(animator, kHandAttack, false);
  BossParts::Drop(hand, fallGravity, fallImpulse, fallTorque);
  for (engine::Collider2D* c : hand->gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(true);
}

// A flat amount takes precedence over the fraction. With no flat amount, a fraction of 0.1 and
// 1000 maximum health, the boss loses 100 before its multiplier. The vulnerability comes after the
// damage, so it does not enlarge its own penalty.
void HalloweenBoss::ApplyLimbDeathPenalty() {
  float damage = bossFlatDamageOnLimbDeath > 0 ? bossFlatDamageOnLimbDeath : bossMaxHealth * bossDamageOnLimbDeathFrac;
  if (damage > 0) DealBossDamage(damage);
  if (bossVulnerabilityOnLimbDeath > 0 && bossVulnerabilityDuration > 0)
    ApplyBossVulnerability(bossVulnerabilityOnLimbDeath, bossVulnerabilityDuration);
}

void HalloweenBoss::ApplyBossVulnerability(float addMul, float duration) {
  bossIncomingMul *= 1 + addMul;
  engine::Ref<HalloweenBoss> self = this;
  Tweens::DelayedCall(
      duration,
      [self, addMul] {
        if (self) self->bossIncomingMul /= 1 + addMul;
      },
      false, this);
}

// ---- second phase ----

void HalloweenBoss::StartBreakdown() {
  isAttacking = false;
  ++_attackTimers;
  isSecondPhase = true;
  engine::Ref<HalloweenBoss> self = this;
  if (FightMusicManager* music = musicManager.get()) {
    music->PlayPhaseTwoTransition();
    engine::Ref<FightMusicManager> ref = music;
    // Without a transition clip the length is 0, so the second loop is due with no wait.
    Tweens::DelayedCall(
        music->TransitionLength(),
        [ref] {
          if (ref) ref->PlayPhaseTwoLoop();
        },
        true, this);
  }
  // Besides posing the surviving hands, the attack flag makes HoverHand leave them alone until
  // EndBreakdown clears it.
  for (int arm = 0; arm < 2; ++arm)
    if (!View(arm).dead) SetBool(View(arm).animator, kHandAttack, true);
  SetEyes(false);
  Tweens::DelayedCall(
      breakdownTime * 0.6f,
      [self] {
        if (!self) return;
        HalloweenBoss& b = *self;
        for (auto& eye : b.eyes)
          if (eye && b.secondPhaseEyesMateiral) eye->SetSharedMaterial(b.secondPhaseEyesMateiral);
        b.SetEyes(true);
        b.PlayRandomSound();
        float rest = b.breakdownTime * 0.4f;
        b.StartCoroutine(BossScreenEffects::Ramp(b._effects, rest, 0.3f, 0.85f, 0.3f, 0.5f));
        Shake(0.5f, rest, false);
        if (b.audioSource && b.howlSound) b.audioSource->PlayOneShot(b.howlSound);
        if (b.howlVFX) b.howlVFX->Play();
      },
      false, this);
  if (bossMotion) bossMotion->PauseMotion(0.35f);
  Tweens::DelayedCall(
      breakdownTime,
      [self] {
        if (self) self->EndBreakdown();
      },
      false, this);
}

// isAttacking has to be true before the new timer starts, because AttackTimer leaves its loop when
// it finds it false.
void HalloweenBoss::EndBreakdown() {
  isAttacking = true;
  ReleaseAttackBusyAfter(0.25f);
  StartCoroutine(AttackTimer());
  for (int arm = 0; arm < 2; ++arm)
    if (!View(arm).dead) SetBool(View(arm).animator, kHandAttack, false);
  // Both ends of the range shrink alike: a cooldown of 3.2 to 6.4 seconds becomes 1 to 2. The
  // division is not undone, so it relies on the breakdown happening once.
  for (float& value : attackCooldown) value /= 3.2f;
  if (bossMotion) bossMotion->ResumeMotion(0.35f);
  if (engine::ParticleSystem* aura = secondPhaseVFX.get()) {
    aura->gameObject()->SetActive(true);
    aura->Play();
  }
}

// Only the height is tweened, to 0 for shut and 1 for open, whatever it was before; width and
// depth are kept.
void HalloweenBoss::SetEyes(bool open) {
  for (auto& eye : eyes) {
    if (!eye) continue;
    engine::Transform* t = eye->transform();
    Vec3 s = t->localScale();
    Tweens::Scale(t, Vec3{s.x, open ? 1.0f : 0.0f, s.z}, 0.5f);
  }
}

void HalloweenBoss::SetColliders(bool on) {
  for (auto& c : ownColliders)
    if (c) c->SetEnabled(on);
}

// Target searches and casts use this to pass over the boss's own body, which lies within their
// reach.
bool HalloweenBoss::OwnCollider(const engine::Collider2D* collider) const {
  return std::ranges::any_of(ownColliders, [collider](const auto& c) { return c.get() == collider; });
}

// ---- death ----

void HalloweenBoss::OnDead() {
  // Set first, so that the arm hits Death deals out cannot come back through DealBossDamage and
  // start the death again.
  isDead = true;
  if (musicManager) musicManager->PlayDeathMusic();
  StartCoroutine(BossScreenEffects::FadeOut(_effects, 2.0f));
  Death();
  // Walks a copy, because gone erases from tooths, and does so at once for a tooth without a
  // sprite; erasing from the vector being walked would invalidate the loop's iterators.
  for (auto& ref : std::vector<engine::Ref<engine::GameObject>>(tooths)) {
    engine::GameObject* tooth = ref.get();
    auto* sprite = tooth ? tooth->GetComponent<engine::SpriteRenderer>() : nullptr;
    engine::Ref<HalloweenBoss> self = this;
    auto gone = [self, ref] {
      if (self) std::erase(self->tooths, ref);
      if (ref) ref->SetActive(false);
    };
    if (!sprite) {
      gone();
      continue;
    }
    engine::Ref<engine::SpriteRenderer> s = sprite;
    Tweens::To<float>([s] { return s ? s->color.a : 0.0f; },
                      [s](float a) {
                        if (s) s->color.a = a;
                      },
                      0.0f, 0.5f, sprite)
        .OnComplete(gone);
  }
}

// Swaps the sprites to one shared material so that a single dissolve drives them together, then
// takes the arms, stops the fight and records the defeat. The object itself stays active until the
// 10-second dissolve and a further 3 seconds have passed, when it is switched off and the outro
// starts.
void HalloweenBoss::Death() {
  SetEyes(false);
  if (bossMotion) bossMotion->PauseMotion(0.35f);
  for (auto& sprite : spritesToDissolve)
    if (sprite) sprite->SetSharedMaterial(dissolveMaterial);
  engine::Ref<HalloweenBoss> self = this;
  auto dissolved = [self] {
    if (!self) return;
    if (self->secondPhaseVFX) self->secondPhaseVFX->Stop();
    Tweens::DelayedCall(3.0f, [self] {
      if (!self) return;
      if (self->secondPhaseVFX) self->secondPhaseVFX->gameObject()->SetActive(false);
      engine::Transform* parent = self->transform()->parent();
      engine::Ref<HalloweenBossIntroduction> outro = self->introduction;
      (parent ? parent->gameObject() : self->gameObject())->SetActive(false);
      if (outro) outro->StartOutro();
    });
  };
  BossParts::Dissolve({dissolveMaterial}, dissolveProperty, 10.0f, dissolved);
  // The head takes no share of this: the boss is dead.
  isDamageCooldown = false;
  // Each arm is hit for the health it has left, rounded to a whole number. The cooldown is cleared
  // before both calls because the first hit would otherwise block the second, and isAttacking is
  // cleared only afterwards because DamageArm ignores hits without it.
  OnDamagedRArm(Mathf::RoundToInt(rArmHealth));
  isDamageCooldown = false;
  OnDamagedLArm(Mathf::RoundToInt(lArmHealth));
  isAttacking = false;
  if (headParticle) headParticle->Stop();
  Spawn(armExplosionPrefab, transform()->position());
  if (healthbar) healthbar->DeactivateHealthBar();
  if (StatisticsManager::Instance) StatisticsManager::Instance->SetDefeatedBoss(kBossId);
}

// ---- attacks ----

int HalloweenBoss::PickArm(Vec3 point) const {
  if (engine::Random::value() < randomArmChance) return engine::Random::Range(0, 2);
  if (!leftHandTransform || leftArmDead) return 0;
  if (!rightHandTransform || rightArmDead) return 1;
  float right = (rightHandTransform->position() - point).sqrMagnitude();
  float left = (leftHandTransform->position() - point).sqrMagnitude();
  return right <= left ? 0 : 1;
}

// Gives an attack without a target somewhere to land: the ground up to 700 units below the boss,
// or else a point 2 to 5 units away in a random direction.
Vec3 HalloweenBoss::GroundOrNearPoint() const {
  Vec3 p = transform()->position();
  engine::RaycastHit2D ground = engine::Physics2D::Raycast(Flat(p), {0, -1}, 700, groundMask);
  if (ground) return {ground.point.x, ground.point.y, 0};
  Vec2 away = engine::Random::onUnitCircle() * engine::Random::Range(2.0f, 5.0f);
  return {p.x + away.x, p.y + away.y, 0};
}

// A body with a destruction component breaks by its own rules. Others are removed, but with
// mayVanish set that takes a roll: 91 of the 101 values from 0 to 100 pass, roughly nine in ten.
// The game object is fetched first, since body may be on its way out by the time the drag is
// ended.
void HalloweenBoss::Strike(PhysicalBehaviour* body, bool mayVanish) {
  engine::GameObject* go = body->gameObject();
  if (DestructionBehaviour* destruction = body->destruction.get()) {
    destruction->Destruct();
  } else if (!mayVanish || engine::Random::RangeInclusive(0, 100) <= 90) {
    if (mayVanish) Spawn(targetDestroyVFX, body->transform()->position());
    RemoveBody(body);
  }
  EndDragOf(go);
}

// Whatever the player is dragging comes first; otherwise the first suitable body the overlap query
// returns is taken, which need not be the nearest. Triggers, debris and the boss's own colliders
// are passed over.
void HalloweenBoss::DoAttack1() {
  if (attackBusy) return;
  attackBusy = true;
  engine::GameObject* targetObject = DragTool::draggedObject.get();
  PhysicalBehaviour* targetBody = nullptr;
  Vec3 self = transform()->position();
  if (targetObject) {
    targetBody = DragTool::Instance ? DragTool::Instance->draggedPhysicalBehaviour.get() : nullptr;
  } else {
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(Flat(self), armsRange)) {
      if (c->isTrigger() || OwnCollider(c)) continue;
      auto* body = c->gameObject()->GetComponent<PhysicalBehaviour>();
      if (!body || body->isDebris) continue;
      targetObject = c->gameObject();
      targetBody = body;
      break;
    }
  }
  Vec3 aim = targetObject ? targetObject->transform()->position() : GroundOrNearPoint();
  int arm = PickArm(aim);
  HandView h = View(arm);
  h.locked = true;
  // A lost hand has no transform, so the attack ends here and must free attackBusy itself, as no
  // tween will follow to do it.
  if (!h.transform) {
    attackBusy = false;
    return;
  }
  Sweep(arm, targetBody, targetObject, aim);
}

// Plans the whole strike up front, then plays it as a chain in which one tween's completion starts
// the next: windup away from the target, lunge, strike, return home. The last step clears the
// animation, unlocks the hand and schedules the release of attackBusy.
void HalloweenBoss::Sweep(int arm, PhysicalBehaviour* targetBody, engine::GameObject* targetObject, Vec3 aim) {
  HandView h = View(arm);
  engine::Transform* hand = h.transform;
  Vec3 a = hand->position();
  Vec3 dir = Direction(a, aim);
  float distance = (aim - a).magnitude();
  Vec3 impact = aim;
  engine::Ref<PhysicalBehaviour> impactBody = targetBody;
  engine::RaycastHit2D hit = engine::Physics2D::CircleCast(Flat(a), sweepRadius, Flat(dir), distance, hitMask);
  // An obstacle in the way becomes the new point of impact, pulled back by stopBack so the hand
  // halts in front of it. Its body may be null, in which case strike falls back to the original
  // target if that is near enough.
  if (hit && !hit.collider->isTrigger() && !OwnCollider(hit.collider)) {
    impact = Vec3{hit.point.x, hit.point.y, 0} - dir * stopBack;
    impactBody = hit.collider->gameObject()->GetComponent<PhysicalBehaviour>();
  }
  float angle = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float> + (arm == 0 ? rArmOffsetDeg : -lArmOffsetDeg);
  float r = (a - impact).magnitude();
  // For a distance of 12 and armSpeed 20 the lunge takes 0.6 s, the return 0.5 s and the windup
  // 0.21 * 1.35, about 0.28 s. The lower limits keep a very close target from giving a tween of
  // almost no length.
  float toTarget = std::max(r / std::max(armSpeed, 0.001f), 0.03f);
  float back = r / (armSpeed * 1.2f);
  float windup = std::clamp(std::min(toTarget * 0.35f, 0.25f) * 1.35f, 0.18f, 0.5f);
  Tweens::Kill(hand);
  SetBool(h.animator, kHandAttack, true);
  engine::Ref<HalloweenBoss> self = this;
  engine::Ref<engine::Transform> handRef = hand;
  engine::Ref<engine::GameObject> targetRef = targetObject;
  engine::Ref<PhysicalBehaviour> targetBodyRef = targetBody;
  auto home = [self, arm] {
    if (!self) return;
    HandView v = self->View(arm);
    SetBool(v.animator, kHandAttack, false);
    self->ReleaseAttackBusyAfter(self->afterAttackCooldown);
    v.locked = false;
  };
  auto strike = [self, handRef, arm, impact, impactBody, targetRef, targetBodyRef, back, home] {
    if (!self || !handRef) return;
    HalloweenBoss& b = *self;
    Vec3 at = handRef->position();
    // Measured again on arrival, because the target chosen before the windup may have moved away
    // in the meantime.
    if (impactBody) {
      if (FlatDistance(at, impact) <= 12) b.Strike(impactBody.get(), true);
    } else if (targetRef && targetBodyRef && FlatDistance(at, targetRef->transform()->position()) <= 10) {
      b.Strike(targetBodyRef.get(), true);
    }
    // The boss's own colliders are off while the explosion spawns at the hand, and come back 0.05
    // s later.
    b.SetColliders(false);
    Spawn(b.explosionPrefab, at);
    if (engine::ParticleSystem* smoke = b.View(arm).smoke) smoke->Play();
    Tweens::DelayedCall(
        0.05f,
        [self] {
          if (self) self->SetColliders(true);
        },
        true, &b);
    if (ShakeManager::Instance) ShakeManager::Instance->ShakeImpulse(b.armShakeMagnitude, 5, true, Flat(at));
    HandView v = b.View(arm);
    Tweens::MoveLocal(handRef.get(), v.home, back).SetEase(engine::EaseType::OutCubic).OnComplete(home);
    Tweens::RotateLocal(handRef.get(), v.homeZ, back).SetEase(engine::EaseType::OutSine);
  };
  auto lunge = [handRef, impact, toTarget, strike] {
    if (!handRef) return;
    Shake(0.35f, toTarget, true, Flat(handRef->position()));
    Tweens::Move(handRef.get(), impact, toTarget).SetEase(engine::EaseType::InCubic).OnComplete(strike);
  };
  Tweens::Move(hand, a - dir * windupBack, windup).SetEase(engine::EaseType::InOutCubic).OnComplete(lunge);
  Tweens::Rotate(hand, angle, windup).SetEase(engine::EaseType::InOutCubic);
}

// Fills two parallel lists, where the same index means the same target. The dragged object goes
// first and its body may be null. The search through objects is needed because one object can own
// several colliders and would otherwise be listed repeatedly.
void HalloweenBoss::CollectSoulTargets(int maxCount, std::vector<engine::GameObject*>& objects,
                                       std::vector<PhysicalBehaviour*>& bodies) const {
  objects.clear();
  bodies.clear();
  if (engine::GameObject* dragged = DragTool::draggedObject.get()) {
    PhysicalBehaviour* body = DragTool::Instance ? DragTool::Instance->draggedPhysicalBehaviour.get() : nullptr;
    if (!body) body = dragged->GetComponent<PhysicalBehaviour>();
    if (!body || !body->isDebris) {
      objects.push_back(dragged);
      bodies.push_back(body);
    }
  }
  if (static_cast<int>(objects.size()) >= maxCount) return;
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(Flat(transform()->position()), soulRange)) {
    if (static_cast<int>(objects.size()) >= maxCount) break;
    if (c->isTrigger() || OwnCollider(c)) continue;
    auto* body = c->gameObject()->GetComponent<PhysicalBehaviour>();
    if (!body || body->isDebris || std::ranges::find(objects, c->gameObject()) != objects.end()) continue;
    objects.push_back(c->gameObject());
    bodies.push_back(body);
  }
}

// Starts the head's animation, spawns the souls after 0.8 s, lets them swell for headAttackTime
// and then sends them off. Targets are gathered at launch, not at spawn, so they reflect where
// things are by then. Without a prefab no souls appear, but the chain still runs on and frees
// attackBusy.
void HalloweenBoss::DoAttack2() {
  if (attackBusy) return;
  attackBusy = true;
  SetBool(headAnimator.get(), kHeadAttack, true);
  AudioManager::PlayOnManager(soulAttackSound);
  engine::Ref<HalloweenBoss> self = this;
  Tweens::DelayedCall(
      0.8f,
      [self] {
        if (!self) return;
        HalloweenBoss& b = *self;
        int n = engine::Random::RangeInclusive(1, std::max(1, b.maxSoulCount));
        engine::Transform* point = b.headSoulPoint.get();
        Vec3 at = point ? point->position() : b.transform()->position();
        auto souls = std::make_shared<std::vector<engine::Ref<engine::GameObject>>>();
        for (int i = 0; i < n && b.headSoulPrefab; ++i) {
          engine::GameObject* soul = engine::Instantiate(b.headSoulPrefab.get(), at, engine::Quaternion::identity(), point);
          soul->SetActive(true);
          // Two yoyo loops of half the time each grow the soul by 8% and bring it back to size
          // just as the launch is due.
          Tweens::Scale(soul->transform(), soul->transform()->localScale() * 1.08f, b.headAttackTime / 2)
              .SetLoops(2, engine::LoopType::Yoyo)
              .SetEase(engine::EaseType::InOutSine);
          souls->push_back(soul);
        }
        Tweens::DelayedCall(
            b.headAttackTime,
            [self, souls, n] {
              if (!self) return;
              HalloweenBoss& b = *self;
              SetBool(b.headAnimator.get(), kHeadAttack, false);
              b.ReleaseAttackBusyAfter(b.afterAttackCooldown);
              std::vector<engine::GameObject*> objects;
              std::vector<PhysicalBehaviour*> bodies;
              b.CollectSoulTargets(n, objects, bodies);
              for (int i = 0; i < static_cast<int>(souls->size()); ++i) {
                engine::GameObject* soul = (*souls)[i].get();
                if (!soul) continue;
                engine::Ref<engine::GameObject> soulRef = soul, object;
                engine::Ref<PhysicalBehaviour> body;
                if (!objects.empty()) {
                  // The remainder deals targets out in turn: five souls and two targets give 0, 1,
                  // 0, 1, 0. The same index into both lists keeps object and body together.
                  object = objects[i % objects.size()];
                  body = bodies[i % bodies.size()];
                }
                bool single = objects.size() == 1;
                float delay = n < 2 ? 0.0f : engine::Random::Range(0.05f, 0.3f);
                int created = static_cast<int>(souls->size());
                Tweens::DelayedCall(
                    delay,
                    [self, soulRef, i, created, body, object, single] {
                      if (self && soulRef) self->LaunchSoul(soulRef.get(), i, created, body.get(), object.get(), single);
                    },
                    false, &b);
              }
            },
            false, &b);
      },
      false, this);
}

void HalloweenBoss::LaunchSoul(engine::GameObject* soul, int index, int created, PhysicalBehaviour* body,
                               engine::GameObject* object, bool single) {
  // Unparented before it flies, so that the moving head no longer carries it along.
  soul->transform()->SetParent(nullptr, true);
  Vec3 q;
  if (object) {
    q = object->transform()->position();
    // Anywhere within 75 units of a lone target.
    if (single) {
      Vec2 r = engine::Random::insideUnitCircle() * 75.0f;
      q = q + Vec3{r.x, r.y, 0};
    }
  } else {
    q = GroundOrNearPoint();
  }
  if (created >= 2) {
    // Spreads several souls on a circle of radius 5 around their aim. Index 0 lands at (5, 0),
    // index 1 turns by about 2.4 radians to roughly (-3.7, 3.4), and later ones keep turning by
    // the same step.
    float a = static_cast<float>(index) * kGoldenAngle;
    q = q + Vec3{5 * std::cos(a), 5 * std::sin(a), 0};
  }
  Vec3 s = soul->transform()->position();
  Vec3 dir = Direction(s, q);
  engine::RaycastHit2D hit = engine::Physics2D::CircleCast(Flat(s), soulRadius, Flat(dir), (q - s).magnitude(), soulHitMask);
  if (hit && !hit.collider->isTrigger() && !OwnCollider(hit.collider)) {
    // A soul that would hit something stops short of it and is shifted 3.6 to 4.8 units to one
    // side, along the perpendicular of its flight.
    float k = engine::Random::Range(0.9f, 1.2f) * (engine::Random::value() < 0.5f ? 4.0f : -4.0f);
    q = Vec3{hit.point.x, hit.point.y, 0} - dir * soulStopBack + Vec3{-dir.y, dir.x, 0} * k;
  }
  float seconds = std::max((q - s).magnitude() / std::max(soulSpeed, 0.001f), 0.03f);
  engine::Ref<HalloweenBoss> self = this;
  engine::Ref<engine::GameObject> soulRef = soul;
  engine::Ref<PhysicalBehaviour> bodyRef = body;
  // The soul is destroyed on arrival even when the boss is gone, while the impact effect and the
  // strike need the boss. The body is struck if it lies within 1 unit at that moment, and without
  // the mayVanish roll.
  Tweens::Move(soul->transform(), q, seconds).SetEase(engine::EaseType::InOutSine).OnComplete([self, soulRef, bodyRef] {
    if (!soulRef) return;
    if (self && self->soulImpactPrefab) Spawn(self->soulImpactPrefab, soulRef->transform()->position());
    if (self && bodyRef && FlatDistance(soulRef->transform()->position(), bodyRef->transform()->position()) <= 1)
      self->Strike(bodyRef.get(), false);
    engine::Object::Destroy(soulRef.get());
  });
}

}  // namespace game
