#include "game/living/LivingBleedingSystem.h"

#include <algorithm>

#include "game/living/LivingBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

LivingBleedingSystem::LivingBleedingSystem(const LivingBleedingSystem& other)
    : Behaviour(other), maxBlood(other.maxBlood), _blood(other._blood) {}

LivingBleedingSystem& LivingBleedingSystem::operator=(const LivingBleedingSystem& other) {
  Behaviour::operator=(other);
  maxBlood = other.maxBlood;
  _blood = other._blood;
  return *this;
}

LivingBleedingSystem::BleedSource* LivingBleedingSystem::FindSource(const LivingBehaviour* part) const {
  for (auto& source : _sources)
    if (source->part.get() == part) return source.get();
  return nullptr;
}

LivingBleedingSystem::BleedSource& LivingBleedingSystem::GetOrCreateSource(LivingBehaviour* part) {
  if (BleedSource* found = FindSource(part)) return *found;
  auto source = std::make_shared<BleedSource>();
  source->part = part;
  source->particles.reserve(WoundBehaviour::MaxBleedingParticles);
  _sources.push_back(source);
  return *source;
}

void LivingBleedingSystem::AddBleed(LivingBehaviour* part, float severity) {
  if (severity <= 0.0f || engine::IsNull(part)) return;
  GetOrCreateSource(part).rate += severity;
}

void LivingBleedingSystem::RegisterBleedParticle(LivingBehaviour* part, engine::ParticleSystem* ps) {
  if (engine::IsNull(part) || engine::IsNull(ps)) return;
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
  source.particles.clear();
}

void LivingBleedingSystem::StopBleedingFromPart(LivingBehaviour* part) {
  if (engine::IsNull(part)) return;
  for (size_t i = _sources.size(); i-- > 0;) {
    if (_sources[i]->part.get() != part) continue;
    StopSourceParticles(*_sources[i]);
    _sources.erase(_sources.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void LivingBleedingSystem::StopAllBleeding() {
  for (auto& source : _sources) StopSourceParticles(*source);
  _sources.clear();
}

void LivingBleedingSystem::RestoreFullBlood(bool clearBleeding) { SetBlood(maxBlood, clearBleeding); }

void LivingBleedingSystem::SetBlood(float amount, bool clearBleeding) {
  // Explicit bounds: a broken negative maximum must not reverse a clamp.
  _blood = std::max(0.0f, std::min(amount, maxBlood));
  if (clearBleeding) StopAllBleeding();
}

}  // namespace game
