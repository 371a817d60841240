#pragma once
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class ComponentType;
}

namespace game {

class Interactable;

// A signal that calls an airstrike on its own position: smoke and a light, a radio call,
// the strike's approaching sound, then a plane, a bomb or a lightning bolt arriving from
// above the view. The flare variant only burns for a while.
class ThunderboltStrike : public engine::Behaviour {
 public:
  enum class AirstrikeType : int32_t { Warthog = 0, Bomb = 1, Lightning = 2, SignalFlare = 3 };
  // How far above the top of the view strikes appear.
  static constexpr float kMargin = 50;

  AirstrikeType airstrikeType = AirstrikeType::Warthog;
  engine::Ref<engine::GameObject> strikePrefab;
  float fireTime = 2;
  float startSoundAfter = 3;
  float startFireAfter = 4;
  float fireDistance = 15;
  float startSmokeAfter = 0.25f;
  std::array<float, 2> activationTime{0, 0};
  engine::Ref<engine::GameObject> fireLight;
  engine::Ref<engine::ParticleSystem> smokeParticles;
  engine::AudioClip::Ptr popSound, strikeSound, walkieTalkieSound;
  bool isActivated = false;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void CallStrike();
  void StartSmoke();
  void StartLight();
  void StopFlaring();

  engine::GameObject* WarthogStrike(Interactable*& interactable);
  void BombStrike();
  void LightningStrike();
  engine::GameObject* SpawnOutsideCamera(const engine::GameObject* prefab, engine::Vec2 lookAtWorld, float margin,
                                         int& sign, engine::Transform* parent, float z, bool checkObstacles);
  static bool IsInObstacles(engine::Vec2 position);

 private:
  void Strike();
  void Finish(engine::Ref<engine::GameObject> strike, engine::Ref<Interactable> interactable);
  engine::Vec2 Target() const { return engine::Vec2(transform()->position()); }
};

}  // namespace game
