#pragma once
#include <memory>
#include <vector>

#include "engine/render/RenderPipeline.h"
#include "engine/render/VolumeStack.h"

namespace engine {

class Material;
class RenderTexture;

// The post effects of cameras with post-processing on: evaluates the volume stack at
// the camera, builds the bloom chain when bloom is on, then draws everything else in
// one full-screen pass.
class PostProcessPass : public RenderPass {
 public:
  PostProcessPass();
  // Adds the shared pass to the pipeline unless it is already there.
  static void Install();
  static const std::shared_ptr<PostProcessPass>& instance();

  // The settings the last camera drew with.
  const VolumeStack& stack() const { return stack_; }
  // Nothing in force at the camera (every effect off or at its neutral value) leaves the
  // picture as it is, so the pipeline can draw the camera straight to its target.
  bool ChangesPicture(Camera& camera) override;
  void Execute(CameraContext& ctx) override;

  static constexpr int kMaxBloomSteps = 6;

 private:
  std::shared_ptr<RenderTexture> BuildBloom(RenderTexture& source, std::vector<std::shared_ptr<RenderTexture>>& used);
  void UpdateStack(Camera& camera);
  bool SelectEffects();
  void SetColorValues(const CameraContext& ctx);

  VolumeStack stack_;
  std::shared_ptr<Material> uber_, prefilter_, blurDown_, blurUp_;
  uint32_t grainSeed_ = 0;
};

}  // namespace engine
