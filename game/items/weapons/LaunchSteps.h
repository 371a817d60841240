#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"

namespace engine {
class AudioSource;
class Collider2D;
class ParticleSystem;
}  // namespace engine

namespace game {

// Steps the launchers of physical projectiles share.
namespace launch {

// Into the registry's created list, so clearing the world and undo reach it.
void Register(engine::GameObject* fired);
void Unregister(engine::GameObject* fired);
// The launcher's collider and every collider of the fired object ignore each other.
void IgnoreLauncher(engine::Collider2D* launcher, engine::GameObject* fired);
void PlayRandom(engine::AudioSource* source, const std::vector<engine::AudioClip::Ptr>& clips);
// Trails stop looping and are left behind to finish on their own.
void LeaveBehind(engine::ParticleSystem* particle);

}  // namespace launch
}  // namespace game
