/*
 * Puts a saved scene back together once the scene opened for it has started. Start consumes the
 * static flag and waits a frame, then Load pauses time, spawns the saved contraption and places
 * the camera. A missing spawn manager costs only the objects: the view is still restored.
 */
#include "game/scene/AutosaveLoader.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/object/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/TimeManager.h"
#include "game/scene/CustomMapScene.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"

namespace game {

void AutosaveLoader::Start() {
  if (!isLoading) return;
  // Cleared first, so that a scene loaded by a failing restore starts empty.
  isLoading = false;
  StartCoroutine(LoadWhenSceneStarted());
}

engine::Routine AutosaveLoader::LoadWhenSceneStarted() {
  co_await engine::wait::NextFrame();
  Load(dataLoad);
}

void AutosaveLoader::Load(const AutoSaveData& data) {
  if (TimeManager::Instance && !TimeManager::isPaused) TimeManager::Instance->ChangeTime();
  if (SpawnManager* spawner = SpawnManager::Instance) {
    spawner->SelectContraption(data.contraptionData);
    std::vector<PhysicalBehaviour*> spawned;
    spawner->SpawnContraption(spawned, data.contraptionPosition);
  } else {
    engine::Log::Error("[AutosaveLoader] The scene has no spawn manager; the autosave's objects stay out");
  }
  if (engine::SceneManager::GetActiveScene().name == CustomMapScene::sceneName) {
    // The delayed call runs after Load has returned, when the referenced data may be gone or
    // refilled, so the lambda owns a copy.
    AutoSaveData copy = data;
    engine::Tweens::DelayedCall(kCustomMapCameraDelay, [copy] { ConfigureCamera(copy); }, true);
  } else {
    ConfigureCamera(data);
  }
}

void AutosaveLoader::ConfigureCamera(const AutoSaveData& data) {
  // The scene's controller keeps a saved view inside the scene's limits.
  if (CameraMovement* controller = CameraMovement::Instance) {
    // With a controller present the camera must not be set directly as well, or its limits would
    // be bypassed; hence the return.
    controller->PlaceView(data.cameraPosition, data.cameraZoom);
    return;
  }
  engine::Camera* camera = CameraMovement::mainCamera.get();
  if (!camera) return;
  camera->transform()->SetPosition(data.cameraPosition);
  camera->orthographicSize = data.cameraZoom;
}

}  // namespace game
