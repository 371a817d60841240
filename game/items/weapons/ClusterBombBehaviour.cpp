/*
 * Scatters copies of a submunition when the bomb on the same object goes off. Awake subscribes to
 * the bomb's onExplode, OnBlast frees the smoke and runs Scatter, and Launch places and throws
 * each copy. A copy that carries this component has its scattering turned off, and SplitInAir
 * turns it on again just before setting off its own bomb. The generation count limits how deep
 * this can go.
 */
#include "game/items/weapons/ClusterBombBehaviour.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

using engine::Random;
using engine::Vec2;

namespace {
// Turns counter-clockwise for positive angles: (0, 1) by 90 degrees gives (-1, 0).
Vec2 Turned(Vec2 v, float degrees) {
  float r = degrees * 3.14159265358979f / 180.0f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// listener_ is left out because the subscription belongs to the original, whose callback captures
// its this; the copy makes its own in Awake. A new setting has to be added here to reach copies.
ClusterBombBehaviour::ClusterBombBehaviour(const ClusterBombBehaviour& other)
    : engine::Behaviour(other),
      submunitionPrefab(other.submunitionPrefab),
      smokeParticle(other.smokeParticle),
      submunitionCount(other.submunitionCount),
      launchSpeed(other.launchSpeed),
      spreadAngle(other.spreadAngle),
      spawnOffset(other.spawnOffset),
      spawnRadius(other.spawnRadius),
      minSpacing(other.minSpacing),
      angularVelocity(other.angularVelocity),
      inheritVelocity(other.inheritVelocity),
      maxGenerations(other.maxGenerations),
      subSplitChance(other.subSplitChance),
      splitDelay(other.splitDelay),
      bomb(other.bomb),
      generation(other.generation),
      scatterOnExplode(other.scatterOnExplode) {}

void ClusterBombBehaviour::Awake() {
  if (!bomb) bomb = GetComponent<BombBehaviour>();
  // The callback captures this, so OnDestroy must remove it before the object goes.
  if (bomb) listener_ = bomb->onExplode.AddListener([this] { OnBlast(); });
}

void ClusterBombBehaviour::OnDestroy() {
  if (bomb && listener_) bomb->onExplode.RemoveListener(listener_);
  listener_ = 0;
}

void ClusterBombBehaviour::OnBlast() {
  // Done first, so the smoke outlives the bomb whether or not it scatters.
  DetachSmoke();
  if (!scatterOnExplode) {
    // A submunition that blows up before its delay ends cancels the pending SplitInAir.
    StopAllCoroutines();
    return;
  }
  // Cleared before scattering, so a second blast won't scatter again.
  scatterOnExplode = false;
  Scatter();
}

void ClusterBombBehaviour::DetachSmoke() {
  if (!smokeParticle) return;
  // Set before Stop, so the detached smoke removes itself once it has finished.
  smokeParticle->main.stopAction = engine::ParticleStopAction::Destroy;
  smokeParticle->transform()->SetParent(nullptr);
  smokeParticle->Stop();
}

void ClusterBombBehaviour::Scatter() {
  if (!submunitionPrefab || !bomb) return;
  if (submunitionPrefab.get() == bomb->gameObject()) {
    engine::Log::Warning(bomb->gameObject()->name +
                         ": submunitionPrefab указывает на сам объект, клонировать взрывающуюся бомбу нельзя");
    return;
  }
  Vec2 origin = bomb->transform()->position();
  auto* body = bomb->GetComponent<engine::Rigidbody2D>();
  // Only the inheritVelocity share of the bomb's speed is passed on; a bomb without a body passes
  // none.
  Vec2 inherited = body ? body->velocity() * inheritVelocity : Vec2{};
  int count = Random::RangeInclusive(submunitionCount[0], submunitionCount[1]);
  std::vector<Vec2> used;
  for (int i = 0; i < count; ++i) Launch(origin, inherited, used);
}

void ClusterBombBehaviour::Launch(Vec2 origin, Vec2 inherited, std::vector<Vec2>& used) {
  // Spreads evenly around straight up: an angle of 60 gives -30 to 30 degrees.
  Vec2 direction = Turned({0, 1}, Random::Range(-spreadAngle / 2, spreadAngle / 2));
  Vec2 point = FindSpawnPoint(origin, direction, used);
  used.push_back(point);
  // Gives back the angle that Turned used: 0 for (0, 1) and 90 for (-1, 0), so the copy's up axis
  // points along its flight.
  float facing = std::atan2(-direction.x, direction.y) * 180.0f / 3.14159265358979f;
  engine::GameObject* copy =
      engine::Instantiate(submunitionPrefab.get(), {point.x, point.y, 0}, engine::Quaternion::Euler(0, 0, facing));
  if (!copy) return;
  if (!copy->activeSelf()) copy->SetActive(true);
  if (auto* rb = copy->GetComponent<engine::Rigidbody2D>()) {
    rb->SetVelocity(inherited + direction * Random::Range(launchSpeed.x, launchSpeed.y));
    rb->SetAngularVelocity(Random::Range(angularVelocity.x, angularVelocity.y));
  }
  auto* child = copy->GetComponent<ClusterBombBehaviour>();
  if (!child) return;
  // A prefab that names itself ends up with a copy naming the copy, which Scatter refuses to
  // clone, so the reference is set back to the prefab.
  if (child->submunitionPrefab.get() == copy) child->submunitionPrefab = submunitionPrefab;
  child->scatterOnExplode = false;
  child->generation = generation + 1;
  // With maxGenerations 1, copies of a generation 0 bomb may split but their own copies may not.
  // The routine runs on the child, where its OnBlast can stop it.
  if (maxGenerations >= child->generation && Random::Range(0, 100) < subSplitChance)
    child->StartCoroutine(child->SplitInAir());
}

Vec2 ClusterBombBehaviour::FindSpawnPoint(Vec2 origin, Vec2 direction, const std::vector<Vec2>& used) const {
  Vec2 candidate = origin;
  // Ten tries at most; if all are crowded the last one is used, so a tight spacing can't hang the
  // loop or lose a copy.
  for (int attempt = 0; attempt < 10; ++attempt) {
    candidate = origin + Turned(direction, Random::Range(-20.0f, 20.0f)) * Random::Range(spawnOffset, spawnRadius);
    bool crowded = false;
    for (Vec2 p : used) crowded |= (p - candidate).magnitude() < minSpacing;
    if (!crowded) return candidate;
  }
  return candidate;
}

engine::Routine ClusterBombBehaviour::SplitInAir() {
  co_await engine::wait::Seconds(Random::Range(splitDelay.x, splitDelay.y));
  // Must be set before Explosive, because OnBlast reads it when the blast is announced.
  scatterOnExplode = true;
  if (bomb) bomb->Explosive();
}

}  // namespace game
