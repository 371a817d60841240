#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// One impact effect where the object's particles first hit something, once per enabled
// period however many particles hit.
class ParticleImpact : public engine::Behaviour {
 public:
  static constexpr size_t kEventRoom = 16;

  engine::Ref<engine::GameObject> impactPrefab;
  bool alignToNormal = true;
  std::vector<engine::ParticleCollisionEvent> _events;
  engine::Ref<engine::ParticleSystem> _ps;
  bool _spawned = false;

  ParticleImpact() { _events.reserve(kEventRoom); }

  void Awake() override { _ps = GetComponent<engine::ParticleSystem>(); }
  void OnEnable() override { Reset(); }
  void OnDisable() override { Reset(); }
  void OnParticleCollision(engine::GameObject* other) override;

  // The rotation whose forward axis is `forward` and whose up axis leans toward `up`.
  static engine::Quaternion LookRotation(engine::Vec3 forward, engine::Vec3 up);

 private:
  void Reset() {
    _spawned = false;
    _events.clear();
  }
};

}  // namespace game
