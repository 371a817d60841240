/*
 * Runs a hovering boss that sends out arms to seize nearby objects and fights in two phases. Start
 * spawns the arms and holds Update back until FinishPreparing sets the rest point and shows the
 * health bar; after that each frame moves the body, turns the eyes and offers objects to free
 * arms. TakeDamage drives the phases: at half health the fight pauses for a transition,
 * ResumeSecondPhase speeds things up and adds arms, and at zero Die starts the closing coroutines,
 * one of which destroys the boss.
 */
#include "game/bosses/ShadowKeeperBoss.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/ShadowKeeperArmController.h"
#include "game/bosses/ShadowKeeperIntroduction.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/StatisticsManager.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kArrived = 0.1f;
constexpr float kEyesLookBeyond = 16;
Vec2 Flat(Vec3 v) { return {v.x, v.y}; }
}  // namespace

void ShadowKeeperBoss::Reflect(engine::ComponentType& t) {
  t.Op("FinishPreparing", &ShadowKeeperBoss::FinishPreparing)
      .Op("TakeDamage", &ShadowKeeperBoss::TakeDamage)
      .Op("ResumeSecondPhase", &ShadowKeeperBoss::ResumeSecondPhase);
}

void ShadowKeeperBoss::Start() {
  isPreparing = true;
  // Kept from the start because TurnEyes squashes the eyes to height 0 and needs the full height
  // to open them again.
  if (leftEye) initialEyeScale = Flat(leftEye->localScale());
  // Taken once from the starting health, so 100 gives a threshold of 50 however the fight goes.
  secondPhaseHealth = health / 2;
  SpawnArms(numberOfArms);
  if (FightMusicManager* music = musicManager.get()) {
    music->SetEnabled(true);
    music->PlayIntroMusic();
  }
  _effects.Take(postProcessingVolume.get());
}

void ShadowKeeperBoss::SpawnArms(int count) {
  for (int i = 0; i < count && armPrefab; ++i) {
    engine::GameObject* arm = engine::Instantiate(armPrefab.get(), transform(), false);
    arm->transform()->SetLocalPosition({0, 0, 0});
    auto* controller = arm->GetComponent<ShadowKeeperArmController>();
    if (!controller) continue;
    controller->Initialize(this);
    arms.push_back(controller);
    // Initialize leaves the arm switched off, so it is turned on again here.
    arm->SetActive(true);
  }
}

void ShadowKeeperBoss::Update() {
  if (isDied || isPreparing || isSecondPhasePaused) return;
  MoveBoss();
  MoveEyes();
  SearchForPhysicalObjects();
}

// A slow circle of radius 2 around the rest point, and now and then a drift to a new one.
void ShadowKeeperBoss::MoveBoss() {
  float t = engine::Time::time();
  // At time 0 the offset is (0, 2), and a full turn takes 2 * pi / 0.5, about 12.6 s.
  Vec2 hover{2 * std::sin(0.5f * t), 2 * std::cos(0.5f * t)};
  if (!isMoving) {
    if (t - lastMoveTime >= moveInterval) {
      SetNewTargetPosition();
      return;
    }
    Vec2 p = originalPosition + hover;
    transform()->SetPosition({p.x, p.y, 0});
    return;
  }
  // The goal circles as well, so the boss arrives already on the circle around the new rest point
  // and hovering goes on without a visible jump.
  Vec2 goal = targetPosition + hover;
  Vec2 p = Vec2::MoveTowards(Flat(transform()->position()), goal, moveSpeed * engine::Time::unscaledDeltaTime());
  transform()->SetPosition({p.x, p.y, 0});
  if (Vec2::Distance(p, goal) <= kArrived) {
    isMoving = false;
    lastMoveTime = t;
    originalPosition = targetPosition;
  }
}

void ShadowKeeperBoss::SetNewTargetPosition() {
  // If all ten tries are blocked, isMoving stays false and lastMoveTime is unchanged, so the
  // search is repeated on the next frame.
  for (int attempt = 0; attempt < 10; ++attempt) {
    Vec2 direction = engine::Random::insideUnitCircle().normalized();
    float distance = engine::Random::Range(1.0f, moveRadius);
    targetPosition = originalPosition + direction * distance;
    // Only a circle of 0.5 around the end point is tested, not the way there.
    if (!engine::Physics2D::OverlapCircle(targetPosition, 0.5f, obstacleLayer)) {
      isMoving = true;
      return;
    }
  }
}

void ShadowKeeperBoss::MoveEyes() {
  engine::Transform *left = leftEye.get(), *right = rightEye.get(), *target = eyeTarget.get();
  if (!left || !right || !target) return;
  Vec2 middle = (Flat(left->position()) + Flat(right->position())) * 0.5f;
  Vec2 d = Flat(target->position()) - middle;
  Vec2 goal;
  // The eyes look toward a target only beyond 16 units; nearer, the goal keeps its default. With
  // eyeMaxDistance at 1, a target 20 units to the right gives (1, 0).
  if (d.magnitude() > kEyesLookBeyond) goal = d.magnitude() > eyeMaxDistance ? d.normalized() * eyeMaxDistance : d;
  // A frame of 0.02 s gives 0.1, a tenth of the remaining way. The clamp keeps frames longer than
  // 0.2 s from carrying the eyes past the goal.
  float k = std::clamp(5 * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
  for (engine::Transform* eye : {left, right}) {
    Vec2 p = Flat(eye->localPosition());
    p = p + (goal - p) * k;
    eye->SetLocalPosition({p.x, p.y, 0});
  }
}

// Every free arm is offered the same first object; the arms themselves refuse one that
// is held already.
void ShadowKeeperBoss::SearchForPhysicalObjects() {
  // Searched once per frame and shared by the arms, since the result is the same for each of them.
  std::vector<engine::Collider2D*> found =
      engine::Physics2D::OverlapCircleAll(Flat(transform()->position()), searchRadius, physicalObjectLayer);
  for (auto& ref : arms) {
    ShadowKeeperArmController* arm = ref.get();
    if (!arm || arm->IsBusy()) continue;
    for (engine::Collider2D* c : found) {
      if (auto* body = c->gameObject()->GetComponent<PhysicalBehaviour>()) {
        arm->GrabObject(body);
        break;
      }
    }
  }
}

void ShadowKeeperBoss::FinishPreparing() {
  if (isDied) return;
  // Hovering and drifts are measured from these points, so they are set to where the boss stands
  // as the fight begins.
  originalPosition = targetPosition = Flat(transform()->position());
  if (bossLabelText) bossLabelText->text = bossLabel;
  if (bossDescriptionLabel) bossDescriptionLabel->text = bossDescription;
  if (engine::Slider* slider = healthBarSlider.get()) {
    slider->SetMaxValue(static_cast<float>(health));
    slider->SetValue(static_cast<float>(health));
    slider->gameObject()->SetActive(true);
  }
  isPreparing = false;
}

void ShadowKeeperBoss::ShowSlider(bool shown) {
  if (healthBarSlider) healthBarSlider->gameObject()->SetActive(shown);
}

void ShadowKeeperBoss::TakeDamage(int damage) {
  float now = engine::Time::time();
  // A refused hit leaves lastDamageTime alone, so it does not lengthen the cooldown.
  if (isDied || isSecondPhasePaused || now - lastDamageTime < damageCooldown || engine::Time::timeScale() == 0) return;
  lastDamageTime = now;
  health -= damage;
  // isSecondPhase turns true only in ResumeSecondPhase, but the pause blocks hits until then, so
  // the phase is entered once. One hit can do both steps: from 60 of 100, a hit of 70 enters the
  // phase and then kills, and Die stops the coroutines just started.
  if (health <= secondPhaseHealth && !isSecondPhase) EnterSecondPhase();
  if (health <= 0) Die();
  if (healthBarSlider) healthBarSlider->SetValue(static_cast<float>(health));
}

void ShadowKeeperBoss::EnterSecondPhase() {
  isSecondPhasePaused = true;
  ShowSlider(false);
  float transition = 0;
  if (FightMusicManager* music = musicManager.get()) {
    music->PlayPhaseTwoTransition();
    transition = music->TransitionLength();
  }
  StartCoroutine(BossScreenEffects::Ramp(_effects, transition, 0.3f, 0.5f, 0.3f, 0.5f));
  StartCoroutine(TurnEyes(true));
  // The name matches the one registered in Reflect. Without a music manager the delay is 0, so the
  // second phase follows with no transition.
  Invoke("ResumeSecondPhase", transition);
}

void ShadowKeeperBoss::ResumeSecondPhase() {
  if (isDied) return;
  ShowSlider(true);
  isSecondPhase = true;
  isSecondPhasePaused = false;
  // The arms read both speeds from the boss, so the old ones get faster along with the new.
  armSpeed *= 2;
  retractSpeed *= 2;
  // Added to the arms already there: 4 at the start become 6.
  SpawnArms(numberOfArms / 2);
  moveInterval /= 3;
  moveSpeed *= 3;
  StartCoroutine(TurnEyes(false));
}

engine::Routine ShadowKeeperBoss::TurnEyes(bool close) {
  engine::Transform* left = leftEye.get();
  // Both eyes take x and z from the left one; only the height changes between closed and open.
  Vec3 base = left ? left->localScale() : Vec3{1, 1, 1};
  float from = close ? initialEyeScale.y : 0.0f, to = close ? 0.0f : initialEyeScale.y;
  engine::Ref<engine::Transform> eyes[2] = {leftEye, rightEye};
  for (float elapsed = 0; elapsed < 1.0f; elapsed += engine::Time::unscaledDeltaTime()) {
    float y = from + (to - from) * std::clamp(elapsed, 0.0f, 1.0f);
    for (auto& eye : eyes)
      if (eye) eye->SetLocalScale({base.x, y, base.z});
    co_await engine::wait::NextFrame();
  }
  // The loop ends without writing the last value, so the exact end height is set here.
  for (auto& eye : eyes)
    if (eye) eye->SetLocalScale({base.x, to, base.z});
}

void ShadowKeeperBoss::Die() {
  ShowSlider(false);
  // The name plate goes with the bar: a beaten keeper's name would stay on screen for good.
  if (bossLabelText) bossLabelText->text.clear();
  if (bossDescriptionLabel) bossDescriptionLabel->text.clear();
  if (musicManager) musicManager->PlayDeathMusic();
  // A pending second-phase call is left to find the boss dead.
  StopAllCoroutines();
  // Started after the stop above, as are the coroutines below; before it, they would be stopped
  // with the rest.
  StartCoroutine(BossScreenEffects::FadeOut(_effects, 2.0f));
  if (engine::ParticleSystem* particles = particleSystem.get()) {
    // No new particles are let in, and those still alive play out at half speed.
    particles->main.maxParticles = 0;
    particles->main.simulationSpeed *= 0.5f;
  }
  // From here Update and TakeDamage return at once, so Die runs a single time.
  isDied = true;
  // Each arm lets go of what it carries as it goes, and the object falls.
  for (auto& arm : arms)
    if (arm) engine::Object::Destroy(arm->gameObject());
  for (auto& sprite : dissolveObjects)
    if (sprite) sprite->SetSharedMaterial(dissolveMaterial);
  StartCoroutine(DissolveObjects());
  if (StatisticsManager::Instance) StatisticsManager::Instance->SetDefeatedBoss(kBossId);
  // On the introduction, so that it outlives the boss.
  if (ShadowKeeperIntroduction* intro = shadowKeeperIntroduction.get()) intro->StartCoroutine(intro->StartOutro());
  StartCoroutine(FinishFight());
}

engine::Routine ShadowKeeperBoss::DissolveObjects() {
  for (float elapsed = 0; elapsed < timeToDissolve; elapsed += engine::Time::unscaledDeltaTime()) {
    float t = std::clamp(elapsed / timeToDissolve, 0.0f, 1.0f);
    for (auto& sprite : dissolveObjects) {
      if (!sprite) continue;
      engine::Material* m = sprite->material();
      float value = m->GetFloat(dissolveParameter);
      // Each frame shrinks the value left by the one before, so it drops faster than a straight
      // fade. From 1, with t at 0.25 and then 0.5, it goes to 0.75 and then 0.375.
      m->SetFloat(dissolveParameter, value + (0 - value) * t);
    }
    co_await engine::wait::NextFrame();
  }
}

engine::Routine ShadowKeeperBoss::FinishFight() {
  // Counted in real time, so a pause or slowed game does not hold up the boss's removal.
  co_await engine::wait::SecondsRealtime(8);
  if (musicManager) musicManager->SetEnabled(false);
  engine::Object::Destroy(gameObject());
}

}  // namespace game
