#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Matrix4x4.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Camera;
class Material;
class RenderTexture;
class Texture;

enum class RenderPassEvent {
  BeforeRendering,  // after the clear, before any geometry (light buffers, backgrounds)
  AfterRendering,   // after the queue, on the camera's colour target (overlays)
  PostProcessing,   // source to destination, one after another (full-screen effects)
  AfterPostProcessing,  // on the camera's own target once its picture is final, at full size (screen overlays)
};

// What a pass sees of the camera being drawn.
struct CameraContext {
  Camera& camera;
  RenderTexture* colorTarget;  // where the camera draws now
  RenderTexture* source;       // for post effects: the picture so far
  Matrix4x4 viewProjection;
  PropertySheet& drawValues;   // per-pass shader values (_MatrixVP, _ScreenParams)
  RenderQueue& queue;
};

// A step a camera runs at one point of its drawing. Lines, particles and other
// renderers need no pass: they emit into the queue. Lights and post effects are passes.
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  RenderPassEvent event = RenderPassEvent::AfterRendering;
  // Post passes draw ctx.source into ctx.colorTarget.
  virtual void Execute(CameraContext& ctx) = 0;
  // Asked of post passes before a camera draws: one that would leave the picture as it
  // is this frame is skipped, and with no post pass left the camera draws straight to
  // its target instead of through temporary ones.
  virtual bool ChangesPicture(Camera& /*camera*/) { return true; }
};

// What the game says of its pipeline: a name for messages and its renderers by index;
// a camera picks one with Camera::rendererIndex, and passes may run for one only.
struct RenderPipelineAsset {
  std::string name;
  std::vector<std::string> renderers;
};

// How a camera is drawn: clear, passes before, the sorted and batched queue, passes
// after, post effects through temporary targets, the last copy to the target, and the
// passes that draw over the finished picture.
class RenderPipeline {
 public:
  // rendererIndex -1: the pass runs for every camera.
  static void AddPass(std::shared_ptr<RenderPass> pass, int rendererIndex = -1);
  static void RemovePass(const std::shared_ptr<RenderPass>& pass);
  static void ClearPasses();
  static bool HasPass(const std::shared_ptr<RenderPass>& pass);

  static void RenderCamera(Camera& camera);
  // Copies a texture over a whole target (null: the window's own framebuffer), through
  // a material whose _MainTex is the source, or the plain copy shader.
  static void Blit(Texture& source, RenderTexture* destination, Material* material = nullptr);
  // Cameras that fill their target draw at this share of its size (0.1..2), then are
  // stretched over it: below 1 trades sharpness for fill rate.
  static float renderScale();
  static void SetRenderScale(float scale);
  // Draw calls of the last camera drawn.
  static int lastDrawCalls();

  // Null until the game describes its pipeline.
  static const RenderPipelineAsset* asset() { return AssetSlot() ? &*AssetSlot() : nullptr; }
  static void SetAsset(std::optional<RenderPipelineAsset> asset) { AssetSlot() = std::move(asset); }

 private:
  static std::optional<RenderPipelineAsset>& AssetSlot() {
    static std::optional<RenderPipelineAsset> slot;
    return slot;
  }
};

}  // namespace engine
