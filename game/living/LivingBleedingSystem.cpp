/*
 * Treats blood as one store: wounds add a rate to the source of their part, and a coroutine takes
 * the summed rates off the store once per tick while the sources clot. AddBleed starts that loop;
 * it ends when sources or blood run out or the component is disabled. Draining leads to TryDie or
 * UpdateAgonyState, and after a death no bleeding starts until SetBlood clears _deadTriggered.
 * Awake must run first, since it fills the blood and sets the tick length.
 */
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/living/HumanoidBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

namespace {
// Shortest wait between ticks: tickSeconds of 0.01 would give 10 ms, which Awake raises to 20.
// Zero and negative settings end up here too.
constexpr int32_t kMinTickMs = 20;

// The tolerance grows with the values: near 5000 it is 0.005. Its tiny floor is above zero, so two
// zeros still pass the strict comparison.
bool ApproximatelyEqual(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::min());
}
}  // namespace

// The death and agony flags and _tickMs keep their defaults, so the copy needs its own Awake,
// which also resets the copied blood to maxBlood.
LivingBleedingSystem::LivingBleedingSystem(const LivingBleedingSystem& other)
    : Behaviour(other),
      mainLivingBehaviour(other.mainLivingBehaviour),
      humanoidBehaviour(other.humanoidBehaviour),
      maxBlood(other.maxBlood),
      tickSeconds(other.tickSeconds),
      clotPerSec(other.clotPerSec),
      minBleedToSim(other.minBleedToSim),
      agonyBloodFraction(other.agonyBloodFraction),
      agonyHysteresis(other.agonyHysteresis),
      _blood(other._blood) {}

// The target keeps its own sources, flags and running loop; that loop goes on with the tick values
// it read when it started.
LivingBleedingSystem& LivingBleedingSystem::operator=(const LivingBleedingSystem& other) {
  if (this == &other) return *this;
  Behaviour::operator=(other);
  mainLivingBehaviour = other.mainLivingBehaviour;
  humanoidBehaviour = other.humanoidBehaviour;
  maxBlood = other.maxBlood;
  tickSeconds = other.tickSeconds;
  clotPerSec = other.clotPerSec;
  minBleedToSim = other.minBleedToSim;
  agonyBloodFraction = other.agonyBloodFraction;
  agonyHysteresis = other.agonyHysteresis;
  _blood = other._blood;
  return *this;
}

void LivingBleedingSystem::Awake() {
  _blood = maxBlood;
  _tickMs = std::max(kMinTickMs, static_cast<int32_t>(std::nearbyint(tickSeconds * 1000.0f)));
}

// Bleeding is dropped, not paused: after enabling again, only a new AddBleed starts the loop.
void LivingBleedingSystem::OnDisable() {
  CancelLoop();
  StopAllBleeding();
}

LivingBleedingSystem::BleedSource* LivingBleedingSystem::FindSource(const LivingBehaviour* part) const {
  for (auto& source : _sources)
    if (source->part.get() == part) return source.get();
  return nullptr;
}

// Each source is its own heap object, so the returned reference stays valid when _sources grows,
// but not once the source is erased.
LivingBleedingSystem::BleedSource& LivingBleedingSystem::GetOrCreateSource(LivingBehaviour* part) {
  if (BleedSource* found = FindSource(part)) return *found;
  auto source = std::make_shared<BleedSource>();
  source->part = part;
  source->particles.reserve(WoundBehaviour::MaxBleedingParticles);
  _sources.push_back(source);
  return *source;
}

void LivingBleedingSystem::AddBleed(LivingBehaviour* part, float severity) {
  if (severity <= 0.0f || _deadTriggered || engine::IsNull(part)) return;
  // Severities add up: 30 and then 20 on one part make a rate of 50, which costs 25 units in a
  // tick of half a second.
  GetOrCreateSource(part).rate += severity;
  EnsureLoop();
}

void LivingBleedingSystem::RegisterBleedParticle(LivingBehaviour* part, engine::ParticleSystem* ps) {
  if (engine::IsNull(part) || engine::IsNull(ps)) return;
  // This may create a source with rate 0 and does not start the loop. If no AddBleed follows, the
  // next tick removes it again.
  auto& particles = GetOrCreateSource(part).particles;
  engine::Ref<engine::ParticleSystem> ref(ps);
  if (std::find(particles.begin(), particles.end(), ref) == particles.end()) particles.push_back(ref);
}

void LivingBleedingSystem::StopSourceParticles(BleedSource& source) {
  for (auto& ps : source.particles) {
    if (!ps) continue;
    ps->Stop();
    if (LivingBehaviour* part = source.part.get())
      if (WoundBehaviour* wounds = part->GetComponent<WoundBehaviour>()) --wounds->currentBleedingParticles;
  }
  // Emptying the list keeps a second call from lowering the wound counter again for the same
  // effects.
  source.particles.clear();
}

void LivingBleedingSystem::StopBleedingFromPart(LivingBehaviour* part) {
  if (engine::IsNull(part)) return;
  // Backwards, so that erasing an entry does not shift those still to be visited.
  for (size_t i = _sources.size(); i-- > 0;) {
    if (_sources[i]->part.get() != part) continue;
    StopSourceParticles(*_sources[i]);
    _sources.erase(_sources.begin() + static_cast<std::ptrdiff_t>(i));
  }
  StopLoopIfIdle();
}

void LivingBleedingSystem::StopAllBleeding() {
  for (auto& source : _sources) StopSourceParticles(*source);
  _sources.clear();
  // Has to follow the clear, because an empty list is what marks the loop as idle.
  StopLoopIfIdle();
  UpdateAgonyState();
}

void LivingBleedingSystem::RestoreFullBlood(bool clearBleeding) {
  SetBlood(maxBlood, clearBleeding);
  // Full blood usually ends agony within SetBlood. This covers settings where fraction plus
  // hysteresis exceeds 1, which no amount of blood can reach.
  if (_isInAgony) EndAgony();
}

void LivingBleedingSystem::DrainAllBlood() {
  if (_deadTriggered) return;
  _blood = 0.0f;
  StopAllBleeding();
  TryDie();
}

void LivingBleedingSystem::DrainBlood(float amount) {
  if (amount <= 0.0f || _deadTriggered) return;
  _blood = std::max(0.0f, _blood - amount);
  // Death is settled first, so that the two calls below see _deadTriggered and stop the loop
  // without starting agony.
  TryDie();
  StopLoopIfIdle();
  UpdateAgonyState();
}

void LivingBleedingSystem::AddBlood(float amount) {
  if (amount <= 0.0f) return;
  float before = _blood;
  _blood = std::min(maxBlood, _blood + amount);
  bool mainAlive = !mainLivingBehaviour || !mainLivingBehaviour->isDead;
  if (!ApproximatelyEqual(before, _blood) && !_deadTriggered && mainAlive) UpdateAgonyState();
}

void LivingBleedingSystem::SetBlood(float amount, bool clearBleeding) {
  // Explicit bounds: a broken negative maximum must not reverse a clamp.
  _blood = std::max(0.0f, std::min(amount, maxBlood));
  if (clearBleeding) StopAllBleeding();
  // Cleared before the check below, because TryDie returns at once while it is set. Setting a dead
  // body to zero thus deals the fatal damage again.
  _deadTriggered = false;
  if (_blood <= 0.0f) TryDie();
  else UpdateAgonyState();
}

void LivingBleedingSystem::SetMaxBlood(float value) {
  maxBlood = value;
  RestoreFullBlood(true);
}

void LivingBleedingSystem::TryDie() {
  if (_deadTriggered || _blood > 0.0f) return;
  // Set before Damage is called, so that a call back into this class from there cannot trigger
  // death twice.
  _deadTriggered = true;
  if (_isInAgony) EndAgony();
  if (LivingBehaviour* main = mainLivingBehaviour.get()) main->Damage(main->health, false, false, false, 1.0f);
}

void LivingBleedingSystem::EndAgony() {
  _isInAgony = false;
  if (HumanoidBehaviour* body = humanoidBehaviour.get()) body->OnAgonyStop();
}

void LivingBleedingSystem::UpdateAgonyState() {
  if (maxBlood <= 0.0f) return;
  if (_deadTriggered || (mainLivingBehaviour && mainLivingBehaviour->isDead)) {
    if (_isInAgony) EndAgony();
    return;
  }
  float fraction = _blood / maxBlood;
  // Two thresholds keep the state from flickering: with 5000 units agony starts at 1250 or less
  // and ends at 1500 or more. Between them the current state stays.
  if (!_isInAgony && fraction <= agonyBloodFraction) {
    _isInAgony = true;
    if (HumanoidBehaviour* body = humanoidBehaviour.get()) body->OnAgonyStart();
  } else if (_isInAgony && fraction >= agonyBloodFraction + agonyHysteresis) {
    EndAgony();
  }
}

void LivingBleedingSystem::EnsureLoop() {
  if (_loopRunning || _deadTriggered || _blood <= 0.0f || _sources.empty() || !isActiveAndEnabled()) return;
  CancelLoop();
  // Each loop gets a fresh flag, so an older coroutine still in its wait keeps seeing its own flag
  // as cancelled.
  _cts = std::make_shared<bool>(false);
  _loopRunning = true;
  StartCoroutine(LoopAsync(_cts));
}

void LivingBleedingSystem::CancelLoop() {
  if (_cts) *_cts = true;
  _cts.reset();
  _loopRunning = false;
}

void LivingBleedingSystem::StopLoopIfIdle() {
  if (_loopRunning && (_sources.empty() || _deadTriggered || _blood <= 0.0f)) CancelLoop();
}

engine::Routine LivingBleedingSystem::LoopAsync(std::shared_ptr<bool> cancelled) {
  const double tickWait = _tickMs / 1000.0;
  const float tickSec = tickSeconds;
  const float clotPerTick = tickSeconds * clotPerSec;
  while (!*cancelled && !_deadTriggered && _blood > 0.0f && !_sources.empty()) {
    // The wait comes before the loss, so bleeding stopped within the first tick costs nothing.
    // Everything is checked again afterwards because it can change during the wait.
    co_await engine::wait::Seconds(tickWait);
    if (*cancelled || _sources.empty() || !Tick(tickSec, clotPerTick)) break;
  }
  // A cancelled tick that a newer one replaced leaves the newer one's flag alone.
  if (_cts == cancelled) _loopRunning = false;
}

// Loss uses the rates before clotting. With half-second ticks and 10 clotted per tick, rates of 30
// and 8 cost 19 units, then become 20 and gone; the next tick costs 10.
bool LivingBleedingSystem::Tick(float tickSec, float clotPerTick) {
  float total = 0.0f;
  for (auto& source : _sources) total += source->rate;
  if (total < minBleedToSim) {
    StopAllBleeding();
    return false;
  }
  float loss = total * tickSec;
  if (loss > 0.0f) {
    _blood = std::max(0.0f, _blood - loss);
    if (_blood <= 0.0f) {
      StopAllBleeding();
      TryDie();
      return false;
    }
  }
  for (size_t i = _sources.size(); i-- > 0;) {
    BleedSource& source = *_sources[i];
    bool gone = !source.part;
    if (!gone && clotPerTick > 0.0f) {
      if (source.rate > clotPerTick) source.rate -= clotPerTick;
      else gone = true;
    } else if (!gone) {
      // Without clotting, rates stay constant and only sources that have no rate are removed.
      gone = source.rate <= 0.0f;
    }
    if (!gone) continue;
    source.rate = 0.0f;
    StopSourceParticles(source);
    _sources.erase(_sources.begin() + static_cast<std::ptrdiff_t>(i));
  }
  UpdateAgonyState();
  // True even if the last source was just removed; the loop's own condition ends it then.
  return true;
}

}  // namespace game
