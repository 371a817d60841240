/*
 * Small helpers for firing an object: listing it in the ActionManager, keeping it from colliding
 * with its launcher, playing a random sound and detaching a particle trail. They keep no state of
 * their own and return quietly when a pointer they are given is null.
 */
#include "game/items/weapons/LaunchSteps.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ActionManager.h"

namespace game::launch {

void Register(engine::GameObject* fired) {
  if (ActionManager* registry = ActionManager::Instance(); registry && fired)
    registry->createdObjects.push_back(fired);
}

void Unregister(engine::GameObject* fired) {
  ActionManager* registry = ActionManager::Instance();
  if (!registry || !fired) return;
  auto& list = registry->createdObjects;
  // Erases every entry equal to this object, so a double registration goes too; the object itself
  // is not destroyed.
  list.erase(std::remove(list.begin(), list.end(), engine::Ref<engine::GameObject>(fired)), list.end());
}

void IgnoreLauncher(engine::Collider2D* launcher, engine::GameObject* fired) {
  if (!launcher || !fired) return;
  for (engine::Collider2D* c : fired->GetComponentsInChildren<engine::Collider2D>(true))
    engine::Physics2D::IgnoreCollision(launcher, c, true);
}

void PlayRandom(engine::AudioSource* source, const std::vector<engine::AudioClip::Ptr>& clips) {
  if (!source || clips.empty()) return;
  // The index is valid only because the integer Range leaves out its upper bound: three clips give
  // 0, 1 or 2.
  const auto& clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
  if (clip) source->PlayOneShot(clip);
}

void LeaveBehind(engine::ParticleSystem* particle) {
  if (!particle) return;
  particle->main.loop = false;
  // The scale is read before detaching and written back after, so the particle keeps its local
  // scale rather than one recomputed for having no parent.
  engine::Vec3 scale = particle->transform()->localScale();
  particle->transform()->SetParent(nullptr, true);
  particle->transform()->SetLocalScale(scale);
}

}  // namespace game::launch
