/*
 * Declares the data and steps for a bomb that throws out smaller bodies when it blows up. The
 * tuning ranges sit beside a link to the bomb and a generation number, which together with
 * maxGenerations bounds the splitting. Launch takes the list of used spawn points by mutable
 * reference and FindSpawnPoint reads it, so one list can be carried through a whole scatter.
 */
#pragma once
#include <array>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// After its bomb's blast, scatters submunitions in a fan around world up; some of them
// split again in the air, down to a last generation.
class ClusterBombBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> submunitionPrefab;
  engine::Ref<engine::ParticleSystem> smokeParticle;
  std::array<int, 2> submunitionCount{4, 6};
  engine::Vec2 launchSpeed{3, 10};
  float spreadAngle = 160;
  float spawnOffset = 0.3f;
  float spawnRadius = 0.8f;
  float minSpacing = 0.35f;
  engine::Vec2 angularVelocity{-360, 360};
  float inheritVelocity = 1;
  int maxGenerations = 1;
  int subSplitChance = 35;
  engine::Vec2 splitDelay{0.15f, 0.5f};
  engine::Ref<BombBehaviour> bomb;
  int generation = 0;
  bool scatterOnExplode = true;

  ClusterBombBehaviour() = default;
  // A defaulted copy would duplicate listener_ as well, leaving two objects that hold the same
  // listener id.
  ClusterBombBehaviour(const ClusterBombBehaviour& other);
  ClusterBombBehaviour& operator=(const ClusterBombBehaviour&) = delete;

  void Scatter();
  engine::Vec2 FindSpawnPoint(engine::Vec2 origin, engine::Vec2 direction, const std::vector<engine::Vec2>& used) const;
  void DetachSmoke();
  engine::Routine SplitInAir();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnBlast();
  void Launch(engine::Vec2 origin, engine::Vec2 inherited, std::vector<engine::Vec2>& used);
  engine::ListenerId listener_ = 0;
};

}  // namespace game
