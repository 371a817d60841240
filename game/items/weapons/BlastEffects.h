#pragma once
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace game {

class PhysicalBehaviour;

// Steps the explosives share, whether or not they use the generic explosion.
namespace blast {

// Scorch decals on every masked sprite whose collider overlaps the circle.
void Scorch(engine::GameObject* decal, engine::Vec2 at, float radius);
// A force for one physics step at `position`: the normalised direction times
// force / pushDivide, times the body's mass, so every body flies off alike.
void PushBody(PhysicalBehaviour* body, engine::Vec2 direction, engine::Vec2 position, float force);
// A copy of `prefab` (when set) at `at`, switched on.
engine::GameObject* SpawnActive(const engine::GameObject* prefab, engine::Vec3 at, engine::Quaternion rotation);
void DisableColliders(const std::vector<engine::Ref<engine::Collider2D>>& colliders);
// The blast's own sound at `at`: pitch 0 (the effects pitch), minimum distance 1, full volume.
void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, engine::Vec3 at);

}  // namespace blast
}  // namespace game
