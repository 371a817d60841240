/*
 * Effects that need the screen copy register with Acquire and leave with Release, and both end in
 * Apply, which picks the renderer index for the main camera. Apply writes the index only when it
 * has changed or when forced. Initialise forces it after each scene load and quality change, when
 * the remembered index may no longer match the camera.
 */
#include "game/core/CameraScreenCopy.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "game/core/GraphicsQualityManager.h"
#include "game/core/ScreenCopyUser.h"

namespace game {

namespace {
engine::ListenerId gSceneListener = 0;
engine::ListenerId gQualityListener = 0;
}  // namespace

void CameraScreenCopy::Initialise() {
  if (initialised) return;
  initialised = true;
  gSceneListener = engine::SceneManager::sceneLoaded().Add([](engine::Scene) { Apply(true); });
  // A quality change may swap the pipeline's renderers, so their availability is asked again.
  gQualityListener = GraphicsQualityManager::OnQualityChanged.Add([](bool) {
    screenCopyAvailable.reset();
    Apply(true);
  });
}

void CameraScreenCopy::Acquire(ScreenCopyUser* user) {
  // A user is listed once however often it acquires, so one Release removes it.
  if (!user || std::find(Users.begin(), Users.end(), user) != Users.end()) return;
  Users.emplace_back(user);
  Apply(false);
}

void CameraScreenCopy::Release(ScreenCopyUser* user) {
  auto it = std::find(Users.begin(), Users.end(), user);
  if (!user || it == Users.end()) return;
  Users.erase(it);
  Apply(false);
}

bool CameraScreenCopy::IsScreenCopyAvailable() {
  if (screenCopyAvailable) return *screenCopyAvailable;
  const engine::RenderPipelineAsset* asset = engine::RenderPipeline::asset();
  // This answer is not cached, so the pipeline is asked for again on the next call.
  if (!asset) return false;
  const auto& renderers = asset->renderers;
  // The size test comes first because it guards the index. A list of one renderer, or the same
  // renderer in both slots, gives false.
  bool available = renderers.size() > kScreenCopyRenderer && renderers[kScreenCopyRenderer] != renderers[kDefaultRenderer];
  screenCopyAvailable = available;
  if (!available)
    engine::Log::Warning("[CameraScreenCopy] \"" + asset->name + "\" has no renderer at index " +
                         std::to_string(kScreenCopyRenderer) + ". " +
                         "Screen-distortion effects will not draw. Add the \"Screen Copy\" renderer to its Renderer List.");
  return available;
}

void CameraScreenCopy::Apply(bool force) {
  // A user destroyed without a Release leaves a null entry that would keep the copy renderer
  // switched on.
  std::erase_if(Users, [](const engine::Ref<ScreenCopyUser>& u) { return !u; });
  bool useCopy = !Users.empty() && IsScreenCopyAvailable();
  int index = useCopy ? kScreenCopyRenderer : kDefaultRenderer;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    // Forgetting the index makes the next Apply that finds a camera write to it, even if the
    // choice is the same.
    appliedIndex = -1;
    return;
  }
  if (force || index != appliedIndex) {
    camera->rendererIndex = index;
    appliedIndex = index;
  }
  if (!useCopy) GraphicsQualityManager::BindCameraSortingLayerFallback();
}

void CameraScreenCopy::ResetForTests() {
  if (initialised) {
    engine::SceneManager::sceneLoaded().Remove(gSceneListener);
    GraphicsQualityManager::OnQualityChanged.Remove(gQualityListener);
  }
  Users.clear();
  initialised = false;
  appliedIndex = -1;
  screenCopyAvailable.reset();
}

}  // namespace game
