/*
 * Stages the moon boss's arrival, fight and outro as a chain of timed callbacks. LaunchBoss blocks
 * camera movement, waits, then flies and zooms the camera; the end of the flight calls
 * Introduction, which switches the boss objects on. StartFight has to follow, since it enables the
 * boss's behaviours and gives the camera back. StartOutro takes the camera again and releases it
 * when the outro canvas goes.
 */
#include "game/bosses/MoonieBossIntroduction.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/bosses/MoonBoss.h"
#include "game/core/TimeManager.h"
#include "game/scene/Inventory.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace Tweens = engine::Tweens;

void MoonieBossIntroduction::Reflect(engine::ComponentType& t) {
  t.Op("LaunchBoss", &MoonieBossIntroduction::LaunchBoss)
      .Op("StartFight", &MoonieBossIntroduction::StartFight)
      .Op("StartOutro", &MoonieBossIntroduction::StartOutro);
}

void MoonieBossIntroduction::Start() {
  if (BossDefeated(kBossId)) DisableDefeatedObjects();
}

void MoonieBossIntroduction::DisableDefeatedObjects() {
  for (auto& eye : caveEyes)
    if (eye) eye->SetActive(false);
}

void MoonieBossIntroduction::LaunchBoss() {
  if (BossDefeated(kBossId)) return;
  CameraMovement::isMovementBlocked = true;
  engine::Ref<MoonieBossIntroduction> self = this;
  Tweens::DelayedCall(
      3.0f,
      [self] {
        if (!self) return;
        engine::Camera* camera = self->cameraComponent.get();
        if (!camera) camera = CameraMovement::mainCamera.get();
        if (!camera) return;
        engine::Vec3 point = self->bossIntroductionPoint ? self->bossIntroductionPoint->position() : camera->transform()->position();
        engine::Ref<engine::Camera> cam = camera;
        // Only x and y come from the point; z is fixed at -20. The flight runs on unscaled time,
        // so it also finishes while the game is paused, which is why its completion resumes the
        // game.
        Tweens::Move(camera->transform(), {point.x, point.y, -20}, 3.0f)
            .SetEase(engine::EaseType::InOutSine)
            .SetUpdate(engine::UpdateKind::Unscaled)
            .OnComplete([self] {
              if (!self) return;
              if (TimeManager::isPaused && TimeManager::Instance) TimeManager::Instance->Resume();
              self->Introduction();
            });
        // The zoom takes 2 s and the flight 3 s, both starting together, so the zoom is done a
        // second before Introduction runs.
        Tweens::To<float>([cam] { return cam ? cam->orthographicSize : 0.0f; },
                          [cam](float size) {
                            if (cam) cam->orthographicSize = size;
                          },
                          self->bossIntroductionOrtho, 2.0f, camera)
            .SetUpdate(engine::UpdateKind::Unscaled)
            .OnUpdate([self] {
              // Each zoom step restarts the one-second fade toward full volume. The last restart
              // comes at about 2 s, so the sound has its final second to rise before Introduction
              // fades it to 0.
              if (self) self->FadeAmbient(1);
            });
      },
      false, this);
}

void MoonieBossIntroduction::Introduction() {
  // Checked again because about six seconds pass between the launch and this call.
  if (BossDefeated(kBossId)) return;
  for (auto& object : bossObjects)
    if (object) object->SetActive(true);
  SetAmbientVolume(0);
}

void MoonieBossIntroduction::SetAmbientVolume(int value) { FadeAmbient(static_cast<float>(value)); }

// A new fade replaces the one running, so fades started every zoom step do not pile up.
void MoonieBossIntroduction::FadeAmbient(float to) {
  engine::AudioSource* source = ambientSource.get();
  if (!source) return;
  // The source is also the last argument of the tween below, which ties the fade to it so that it
  // can be ended here. The new fade reads the current volume first and so carries on without a
  // jump.
  Tweens::Kill(source);
  engine::Ref<engine::AudioSource> ref = source;
  Tweens::To<float>([ref] { return ref ? ref->volume() : 0.0f; },
                    [ref](float v) {
                      if (ref) ref->SetVolume(v);
                    },
                    to, 1.0f, source)
      .SetUpdate(engine::UpdateKind::Unscaled);
}

void MoonieBossIntroduction::StartFight() {
  if (BossDefeated(kBossId)) return;
  if (musicSource) musicSource->SetEnabled(true);
  if (music) music->SetEnabled(true);
  if (bossBehaviour) bossBehaviour->SetEnabled(true);
  if (motion) motion->SetEnabled(true);
  CameraMovement::isMovementBlocked = false;
}

void MoonieBossIntroduction::StartOutro() {
  CameraMovement::isMovementBlocked = true;
  if (Inventory::Instance) Inventory::Instance->UnlockItem(kRewardItem);
  if (outroCanvas) outroCanvas->SetActive(true);
  // The boss goes at once, while the other boss objects stay for five more seconds.
  if (bossBehaviour) bossBehaviour->gameObject()->SetActive(false);
  DisableDefeatedObjects();
  engine::Ref<MoonieBossIntroduction> self = this;
  Tweens::DelayedCall(
      5.0f,
      [self] {
        if (!self) return;
        for (auto& object : self->bossObjects)
          if (object) object->SetActive(false);
        if (self->bossBehaviour) self->bossBehaviour->gameObject()->SetActive(false);
      },
      false, this);
  Tweens::DelayedCall(
      31.0f,
      [self] {
        if (self && self->outroCanvas) self->outroCanvas->SetActive(false);
        // The flag is static and outlives this component, so it is cleared even if self is gone;
        // otherwise the camera would stay blocked.
        CameraMovement::isMovementBlocked = false;
      },
      false, this);
}

}  // namespace game
