#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

class FightMusicManager;
class HalloweenBossMotion;

// Brings the Halloween boss into its map, starts its music and motion, and plays the
// outro with its reward after the boss's death. A map whose boss was beaten before shows
// its changed look and starts no fight.
class HalloweenBossIntroduction : public engine::Behaviour {
 public:
  static constexpr int kBossId = 6;
  static constexpr int kRewardItem = 257;
  static constexpr float kOutroSeconds = 32;

  std::vector<engine::Ref<engine::GameObject>> bossObjects;
  engine::Ref<engine::GameObject> defeatedBossMapChanges;
  engine::Ref<engine::GameObject> manager;
  engine::Ref<HalloweenBossMotion> motion;
  engine::Ref<FightMusicManager> music;
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::GameObject> outroCanvas;

  static void Reflect(engine::ComponentType& t);

  void Introduction();
  void StartFight();
  void StartOutro();

  void Start() override;
};

// Whether the statistics record boss `id` as beaten.
bool BossDefeated(int id);

}  // namespace game
