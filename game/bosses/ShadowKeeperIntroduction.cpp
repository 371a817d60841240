/*
 * Runs the boss's map sequence as a set of coroutines that start one another. StartIntro forks on
 * whether the boss was beaten before: if so it shows the finished map, otherwise the camera and
 * the boss glide into place side by side and the boss is released after a further delay.
 * StartOutro leads through a cut-scene to the same finished map. Awake must run first, since the
 * door targets and the light's starting points are recorded there. Camera movement is blocked
 * through a static flag on CameraMovement.
 */
#include "game/bosses/ShadowKeeperIntroduction.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/bosses/ShadowKeeperBoss.h"
#include "game/tools/CameraMovement.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kCameraDepth = -20;
}

void ShadowKeeperIntroduction::Reflect(engine::ComponentType& t) {
  t.Op("StartIntro", &ShadowKeeperIntroduction::StartIntro)
      .Op("OpenDoors", &ShadowKeeperIntroduction::OpenDoors)
      .Op("MoveBossToIntroPosition", &ShadowKeeperIntroduction::MoveBossToIntroPosition);
}

void ShadowKeeperIntroduction::Awake() {
  // Each door adds one entry, a zero one if the door is missing, so an index means the same door
  // in all three lists. With openAmount 200, two doors closed at x 10 and 30 get the open
  // positions -190 and 230.
  closedPositions.clear();
  openPositions.clear();
  for (size_t i = 0; i < doors.size(); ++i) {
    Vec3 closed = doors[i] ? doors[i]->localPosition() : Vec3{};
    closedPositions.push_back(closed);
    // Doors beyond the second have no open position of their own.
    if (i == 0) openPositions.push_back(closed + Vec3{-openAmount, 0, 0});
    else if (i == 1) openPositions.push_back(closed + Vec3{openAmount, 0, 0});
    else openPositions.push_back({});
  }
  // AnimateOutro interpolates from these points, so running it again starts from the original
  // outline and not from an already raised one.
  startLightPositions.clear();
  if (freeformLight)
    for (const Vec3& p : freeformLight->shapePath()) startLightPositions.push_back({p.x, p.y});
}

engine::Camera* ShadowKeeperIntroduction::Camera() const {
  return cameraComponent ? cameraComponent.get() : CameraMovement::mainCamera.get();
}

void ShadowKeeperIntroduction::ShowDefeatedState() {
  if (forest) forest->SetActive(true);
  if (CameraMovement::Instance) CameraMovement::Instance->movementMaxBounds.y = newMaxCameraY;
  StartCoroutine(AnimateOutro(newFreeformLightY));
}

void ShadowKeeperIntroduction::StartIntro() {
  if (BossDefeated(kBossId)) {
    ShowDefeatedState();
  } else {
    if (shadowKeeper) shadowKeeper->gameObject()->SetActive(true);
    StartCoroutine(IntroCoroutine());
  }
  StartCoroutine(OpenDoorsCoroutine());
}

void ShadowKeeperIntroduction::OpenDoors() { StartCoroutine(OpenDoorsCoroutine()); }
void ShadowKeeperIntroduction::MoveBossToIntroPosition() { StartCoroutine(MoveBossCoroutine()); }

engine::Routine ShadowKeeperIntroduction::IntroCoroutine() {
  // Waits in real time, so a changed time scale does not stretch the delay; the glides that follow
  // run on game time.
  co_await engine::wait::SecondsRealtime(introDelay);
  MoveCameraToIntro({introCameraPosition.x, introCameraPosition.y, kCameraDepth}, false);
  StartCoroutine(MoveBossCoroutine());
}

void ShadowKeeperIntroduction::MoveCameraToIntro(Vec3 target, bool isOutro) {
  CameraMovement::isMovementBlocked = true;
  StartCoroutine(MoveCameraAndChangeSize(target, isOutro));
}

engine::Routine ShadowKeeperIntroduction::MoveCameraAndChangeSize(Vec3 target, bool isOutro) {
  engine::Ref<engine::Camera> camera = Camera();
  if (!camera) co_return;
  Vec3 start = camera->transform()->position();
  float startSize = camera->orthographicSize;
  float endSize = isOutro ? outroCameraZoom : introCameraZoom;
  float duration = isOutro ? outroMoveDuration : moveDuration;
  // A duration of zero or less skips the loop, and with it the division, and goes straight to the
  // end values. With a duration of one second, a size going from 6 to 10 stands at 7 after 0.25
  // seconds.
  for (float elapsed = 0; elapsed < duration; elapsed += engine::Time::deltaTime()) {
    if (!camera) co_return;
    float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    camera->transform()->SetPosition(start + (target - start) * t);
    camera->orthographicSize = startSize + (endSize - startSize) * t;
    co_await engine::wait::NextFrame();
  }
  if (!camera) co_return;
  // The last pass of the loop still uses a t below 1, so the exact end values are set here.
  camera->transform()->SetPosition(target);
  camera->orthographicSize = endSize;
  StartCoroutine(UnblockMovementAfterDelay(isOutro));
}

engine::Routine ShadowKeeperIntroduction::UnblockMovementAfterDelay(bool isOutro) {
  co_await engine::wait::Seconds(static_cast<float>(introDuration));
  CameraMovement::isMovementBlocked = false;
  // By default this comes 3 seconds after a 1 second glide, while the boss needs only 2 seconds
  // from the same start, so it has arrived before it is released.
  if (!isOutro && shadowKeeper) shadowKeeper->FinishPreparing();
}

engine::Routine ShadowKeeperIntroduction::MoveBossCoroutine() {
  engine::Ref<ShadowKeeperBoss> boss = shadowKeeper;
  if (!boss) co_return;
  Vec3 start = boss->transform()->position();
  // The vector points down, so the default amount of -5 puts the end 5 units above the start.
  Vec3 end = start + Vec3{0, -1, 0} * bossMoveAmountY;
  float duration = static_cast<float>(introDuration - 1);
  for (float elapsed = 0; elapsed < duration; elapsed += engine::Time::deltaTime()) {
    if (!boss) co_return;
    boss->transform()->SetPosition(start + (end - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
    co_await engine::wait::NextFrame();
  }
  if (boss) boss->transform()->SetPosition(end);
}

engine::Routine ShadowKeeperIntroduction::OpenDoorsCoroutine() {
  while (true) {
    bool allOpen = true;
    for (size_t i = 0; i < doors.size() && i < openPositions.size(); ++i) {
      engine::Transform* door = doors[i].get();
      if (!door) continue;
      // MoveTowards does not overshoot its target; the default 200 units at 25 units per second
      // take about 8 seconds.
      Vec3 p = Vec3::MoveTowards(door->localPosition(), openPositions[i], openSpeed * engine::Time::deltaTime());
      door->SetLocalPosition(p);
      // A door within 0.1 of its target counts as open and may come to rest that far short of it.
      if ((p - openPositions[i]).magnitude() > 0.1f) allOpen = false;
    }
    if (allOpen) co_return;
    co_await engine::wait::NextFrame();
  }
}

// The state the trigger leads to, as the animator reports it right after the trigger.
float ShadowKeeperIntroduction::CurrentStateLength() const {
  return cutsceneAnimator ? cutsceneAnimator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
}

engine::Routine ShadowKeeperIntroduction::StartOutro() {
  co_await engine::wait::SecondsRealtime(7);
  CameraMovement::isMovementBlocked = true;
  if (cutsceneCanvas) cutsceneCanvas->SetActive(true);
  if (cutsceneAnimator) cutsceneAnimator->SetTrigger("Outro");
  co_await engine::wait::SecondsRealtime(CurrentStateLength());
  if (leftInventoryPanel) leftInventoryPanel->SetActive(false);
  if (leftInventoryPanelCloseButton) leftInventoryPanelCloseButton->SetActive(false);
  if (leftInventoryPanelOpenButton) leftInventoryPanelOpenButton->SetActive(true);
  ShowDefeatedState();
  MoveCameraToIntro({outroCameraPosition.x, outroCameraPosition.y, kCameraDepth}, true);
  StartCoroutine(UnlockMapCoroutine());
}

engine::Routine ShadowKeeperIntroduction::UnlockMapCoroutine() {
  co_await engine::wait::SecondsRealtime(8);
  CameraMovement::isMovementBlocked = false;
  if (cutsceneAnimator) cutsceneAnimator->SetTrigger("NewMapUnlocked");
  co_await engine::wait::SecondsRealtime(CurrentStateLength() + 1);
  if (cutsceneCanvas) cutsceneCanvas->SetActive(false);
}

engine::Routine ShadowKeeperIntroduction::AnimateOutro(float targetY) {
  engine::Ref<engine::Light2D> light = freeformLight;
  if (!light || light->shapePath().size() < 4 || startLightPositions.size() < 4) co_return;
  // Changes the height of points 2 and 3 alone, which is why four points are required above. From
  // a start of 200 toward 1000, a t of 0.5 gives 600.
  auto write = [&](float t) {
    std::vector<Vec3> path = light->shapePath();
    for (size_t i : {2u, 3u}) {
      float y0 = startLightPositions[i].y;
      path[i] = {path[i].x, y0 + (targetY - y0) * t, 0};
    }
    light->SetShapePath(path);
  };
  float elapsed = 0;
  while (elapsed < lightAnimationDuration) {
    elapsed += engine::Time::deltaTime();
    if (!light) co_return;
    write(std::clamp(elapsed / lightAnimationDuration, 0.0f, 1.0f));
    co_await engine::wait::NextFrame();
  }
  // Covers a duration of zero or less, where the loop never runs.
  if (light) write(1);
}

}  // namespace game
