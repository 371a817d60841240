#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"

namespace game {

class ShadowKeeperBoss;

// The shadow keeper's map sequence: doors slide apart, the camera glides to the lair and
// the boss rises before the fight; after the victory a cut-scene, the forest above the
// arena, a higher camera limit and a rising light edge. A map whose boss was beaten
// before opens straight in that state.
class ShadowKeeperIntroduction : public engine::Behaviour {
 public:
  static constexpr int kBossId = 4;

  engine::Ref<ShadowKeeperBoss> shadowKeeper;
  engine::Ref<engine::Camera> cameraComponent;
  std::vector<engine::Ref<engine::Transform>> doors;
  float openAmount = 200;
  float openSpeed = 25;
  engine::Vec2 introCameraPosition, outroCameraPosition;
  float introDelay = 1.5f;
  float introCameraZoom = 10, outroCameraZoom = 10;
  float moveDuration = 1;
  float outroMoveDuration = 8;
  int introDuration = 3;
  float bossMoveAmountY = -5;
  engine::Ref<engine::GameObject> forest;
  engine::Ref<engine::GameObject> leftInventoryPanel, leftInventoryPanelOpenButton, leftInventoryPanelCloseButton;
  engine::Ref<engine::GameObject> cutsceneCanvas;
  engine::Ref<engine::Animator> cutsceneAnimator;
  float newMaxCameraY = 1024;
  engine::Ref<engine::Light2D> freeformLight;
  float lightAnimationDuration = 3;
  float newFreeformLightY = 1000;
  std::vector<engine::Vec2> startLightPositions;
  std::vector<engine::Vec3> closedPositions, openPositions;

  static void Reflect(engine::ComponentType& t);

  void StartIntro();
  engine::Routine StartOutro();
  void OpenDoors();
  void MoveBossToIntroPosition();
  void MoveCameraToIntro(engine::Vec3 target, bool isOutro);

  void Awake() override;

 private:
  engine::Routine IntroCoroutine();
  engine::Routine OpenDoorsCoroutine();
  engine::Routine MoveCameraAndChangeSize(engine::Vec3 target, bool isOutro);
  engine::Routine UnblockMovementAfterDelay(bool isOutro);
  engine::Routine MoveBossCoroutine();
  engine::Routine UnlockMapCoroutine();
  engine::Routine AnimateOutro(float targetY);
  engine::Camera* Camera() const;
  void ShowDefeatedState();
  float CurrentStateLength() const;
};

}  // namespace game
