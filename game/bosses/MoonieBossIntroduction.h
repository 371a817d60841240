#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

class FightMusicManager;
class HalloweenBossMotion;
class MoonBoss;

// Summons the moon boss: the camera flies to its arrival point and zooms out while the
// ambient sound swells and then fades, the boss comes in, and after its death the outro
// plays and unlocks the reward. Once the boss is beaten the cave's eyes stay off.
class MoonieBossIntroduction : public engine::Behaviour {
 public:
  static constexpr int kBossId = 7;
  static constexpr int kRewardItem = 270;

  std::vector<engine::Ref<engine::GameObject>> bossObjects;
  std::vector<engine::Ref<engine::GameObject>> caveEyes;
  engine::Ref<MoonBoss> bossBehaviour;
  engine::Ref<HalloweenBossMotion> motion;
  engine::Ref<FightMusicManager> music;
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> ambientSource;
  engine::Ref<engine::GameObject> outroCanvas;
  engine::Ref<engine::Camera> cameraComponent;
  float bossIntroductionOrtho = 30;
  engine::Ref<engine::Transform> bossIntroductionPoint;

  static void Reflect(engine::ComponentType& t);

  void LaunchBoss();
  void Introduction();
  void StartFight();
  void StartOutro();
  void SetAmbientVolume(int value);
  void DisableDefeatedObjects();

  void Start() override;

 private:
  void FadeAmbient(float to);
};

}  // namespace game
