/*
 * Builds the render target once on waking, from the screen size at that moment, and gives it to
 * both the material copy and the camera.
 */
#include "game/core/RendererScreenSize.h"

#include "engine/input/ScreenInfo.h"

namespace game {

void RendererScreenSize::Awake() {
  // Only the depth bits come from the source texture.
  int depth = textureSource ? textureSource->depthBits() : 0;
  auto target = std::make_shared<engine::RenderTexture>(engine::ScreenInfo::width(), engine::ScreenInfo::height(), depth);
  if (materialSource) {
    // Working on a copy leaves the source material's own texture unchanged.
    auto copy = std::make_shared<engine::Material>(*materialSource);
    copy->SetMainTexture(target);
    if (engine::Renderer* renderer = meshRenderer.get()) renderer->SetSharedMaterial(copy);
  }
  if (engine::Camera* camera = _camera.get()) camera->targetTexture = target;
}

}  // namespace game
