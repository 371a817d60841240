#pragma once
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

class HalloweenBossIntroduction;

// On the Halloween map: the main totem counts the souls brought to it and at the last
// one flies the camera to itself and on to the boss's arrival point.
class HalloweenMainTotem : public engine::Behaviour {
 public:
  int collectedSouls = 0;
  int soulsToActivate = 5;
  engine::Ref<engine::Camera> cameraComponent;
  float totemLookOrtho = 10;
  float bossIntroductionOrtho = 30;
  engine::Ref<engine::Transform> bossIntroductionPoint;
  engine::Ref<HalloweenBossIntroduction> bossIntroduction;
  bool isActivated = false;

  static void Reflect(engine::ComponentType& t);

  void CollectSoul(engine::GameObject* visualSoul);
  void StartBossFight();

 private:
  void FlyCamera(engine::Vec3 to, float size, std::function<void()> arrived);
};

}  // namespace game
