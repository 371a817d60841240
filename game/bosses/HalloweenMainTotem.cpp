/*
 * Counts delivered souls and, once enough are in, plays a chain of timed steps: a 4 s wait, a
 * flight to the totem, a 1 s pause, a flight to the introduction point, then the boss's
 * introduction. Each step starts the next from its completion callback and first checks that the
 * totem still exists, so destroying it ends the chain.
 */
#include "game/bosses/HalloweenMainTotem.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/core/TimeManager.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace Tweens = engine::Tweens;

void HalloweenMainTotem::Reflect(engine::ComponentType& t) {
  t.Op("CollectSoul", &HalloweenMainTotem::CollectSoul).Op("StartBossFight", &HalloweenMainTotem::StartBossFight);
}

void HalloweenMainTotem::CollectSoul(engine::GameObject* visualSoul) {
  if (isActivated) return;
  // A call without a visual soul still counts. With the default of 5, the fifth call starts the
  // fight and isActivated turns away later ones.
  ++collectedSouls;
  if (visualSoul) visualSoul->SetActive(true);
  if (collectedSouls < soulsToActivate) return;
  isActivated = true;
  StartBossFight();
}

// A camera flight in real time: a sine-eased move and, alongside, a 1 s zoom.
void HalloweenMainTotem::FlyCamera(engine::Vec3 to, float size, std::function<void()> arrived) {
  engine::Camera* camera = cameraComponent ? cameraComponent.get() : CameraMovement::mainCamera.get();
  if (!camera) return;
  engine::Ref<engine::Camera> cam = camera;
  // Both flights keep the camera at z -20. The arrived callback hangs on this 3 s move, not on the
  // zoom, which ends 2 s earlier.
  Tweens::Move(camera->transform(), {to.x, to.y, -20}, 3.0f)
      .SetEase(engine::EaseType::InOutSine)
      .SetUpdate(engine::UpdateKind::Unscaled)
      .OnComplete(std::move(arrived));
  Tweens::To<float>([cam] { return cam ? cam->orthographicSize : 0.0f; },
                    [cam](float s) {
                      if (cam) cam->orthographicSize = s;
                    },
                    size, 1.0f, camera)
      .SetUpdate(engine::UpdateKind::Unscaled);
}

void HalloweenMainTotem::StartBossFight() {
  if (BossDefeated(HalloweenBossIntroduction::kBossId)) return;
  CameraMovement::isMovementBlocked = true;
  engine::Ref<HalloweenMainTotem> self = this;
  Tweens::DelayedCall(
      4.0f,
      [self] {
        if (!self) return;
        // Blocked a second time because the flag is static and may have been cleared during the 4
        // s wait.
        CameraMovement::isMovementBlocked = true;
        self->FlyCamera(self->transform()->position(), self->totemLookOrtho, [self] {
          if (!self) return;
          Tweens::DelayedCall(
              1.0f,
              [self] {
                if (!self) return;
                engine::Vec3 point =
                    self->bossIntroductionPoint ? self->bossIntroductionPoint->position() : self->transform()->position();
                self->FlyCamera(point, self->bossIntroductionOrtho, [self] {
                  if (TimeManager::isPaused && TimeManager::Instance) TimeManager::Instance->Resume();
                  // The camera stays blocked until the boss's introduction lets it go.
                  if (self && self->bossIntroduction) self->bossIntroduction->Introduction();
                });
              },
              true, self.get());
        });
      },
      false, this);
}

}  // namespace game
