/*
 * Leaves the exposure queued when another camera renders, and lets go of it after the matching
 * blit.
 */
#include "game/photo/PhotoModeReviewPass.h"

#include "engine/render/RenderTexture.h"

namespace game {

void PhotoModeReviewPass::Execute(engine::CameraContext& ctx) {
  if (!exposure_ || &ctx.camera != camera_.get() || !material_) return;
  engine::RenderPipeline::Blit(*exposure_, ctx.colorTarget, material_);
  exposure_.reset();
}

}  // namespace game
