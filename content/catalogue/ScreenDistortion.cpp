/*
 * Bends the picture around an expanding ring, as one full-screen pass over a copy of the frame.
 * InstallScreenDistortion adds the pass to the pipeline. ChangesPicture tells whether there is a
 * ring to show; Execute looks the ring up again, hands its centre and radius to the shared
 * material and blits the source through it. When the ring or the material is missing, the source
 * is copied unchanged.
 */
#include "content/catalogue/ScreenDistortion.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/core/CameraScreenCopy.h"
#include "game/core/ScreenCopyUser.h"
#include "game/masking/ShockWaveShaderDriver.h"

namespace content {

namespace {

// The copy of the picture sampled a little inward within the ring's band, so what lies
// under it shows pushed outward; the push fades as the ring grows, like the ring itself.
const char* kScreenDistortionShader = R"(#pragma name Brellow/ScreenDistortion
#pragma blend opaque
#pragma default _WaveDistanceFromCenter -1 0 0 0
#pragma default _RingSpawnPosition 0.5 0.5 0 0
#pragma default _RingWidth 0.08 0 0 0
#pragma default _Strength 0.025 0 0 0
#pragma default _Aspect 1 0 0 0
#ifdef VERTEX
in vec3 a_Position;
in vec2 a_TexCoord;
out vec2 v_uv;
void main() {
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
  v_uv = a_TexCoord;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform float _WaveDistanceFromCenter;
uniform vec4 _RingSpawnPosition;
uniform float _RingWidth;
uniform float _Strength;
uniform float _Aspect;
in vec2 v_uv;
out vec4 o_color;
void main() {
  float radius = _WaveDistanceFromCenter;
  vec2 offset = v_uv - _RingSpawnPosition.xy;
  vec2 across = vec2(offset.x * _Aspect, offset.y);
  float d = length(across);
  float reach = max(_RingWidth, 1e-4);
  float band = radius < 0.0 ? 0.0 : 1.0 - smoothstep(0.0, reach, abs(d - radius));
  float fade = clamp(1.0 - radius * 0.5, 0.0, 1.0);
  vec2 outward = d > 1e-5 ? across / d : vec2(0.0);
  vec2 shift = vec2(outward.x / _Aspect, outward.y) * _Strength * band * fade;
  o_color = texture(_MainTex, v_uv - shift);
}
#endif
)";

// Null if the shader does not register. That result is kept and logged once, and both pass methods
// check for it.
std::shared_ptr<engine::Material> DistortionMaterial() {
  static const std::shared_ptr<engine::Material> material = [] {
    auto registered = engine::Shader::Register(kScreenDistortionShader);
    if (!registered) {
      engine::Log::Error("Shader Brellow/ScreenDistortion: " + registered.error());
      return std::shared_ptr<engine::Material>();
    }
    return std::make_shared<engine::Material>(*registered);
  }();
  return material;
}

// The ring of the first live screen-copy user that drives one.
const game::ShockWaveShaderDriver* LiveRing() {
  // Searched afresh on each call, so the pass holds no pointer to a ring between frames. With
  // several rings live, the first one found is the one drawn.
  for (game::ScreenCopyUser* user : engine::FindObjectsOfType<game::ScreenCopyUser>())
    if (auto* ring = user->GetComponent<game::ShockWaveShaderDriver>()) return ring;
  return nullptr;
}

class ScreenDistortionPass : public engine::RenderPass {
 public:
  ScreenDistortionPass() { event = engine::RenderPassEvent::PostProcessing; }
  bool ChangesPicture(engine::Camera&) override {
    const game::ShockWaveShaderDriver* ring = LiveRing();
    // A negative distance means there is no ring to draw; the shader likewise makes its band zero
    // then.
    return ring && DistortionMaterial() && ring->GetWaveDistanceFromCenter() >= 0.0f;
  }
  void Execute(engine::CameraContext& ctx) override {
    const game::ShockWaveShaderDriver* ring = LiveRing();
    engine::Material* material = DistortionMaterial().get();
    if (!ctx.source) return;
    if (!ring || !material) return engine::RenderPipeline::Blit(*ctx.source, ctx.colorTarget);
    engine::Vec2 centre = ring->GetRingSpawnUV();
    material->SetFloat("_WaveDistanceFromCenter", ring->GetWaveDistanceFromCenter());
    material->SetVector("_RingSpawnPosition", {centre.x, centre.y, 0, 0});
    float height = static_cast<float>(ctx.source->height());
    // Turns a sideways offset into picture heights, so the ring comes out round: at 1920 by 1080
    // it is about 1.78. The shader divides by it again before shifting.
    material->SetFloat("_Aspect", height > 0 ? static_cast<float>(ctx.source->width()) / height : 1.0f);
    // Width and strength stay at the shader's defaults, 0.08 and 0.025. At radius 0.5 the fade is
    // 0.75, so the shift on the ring is 0.01875 of the height; it reaches zero at radius 2.
    engine::RenderPipeline::Blit(*ctx.source, ctx.colorTarget, material);
  }
};

}  // namespace

void InstallScreenDistortion() {
  // One shared instance, so HasPass can recognise it on a later call.
  static const std::shared_ptr<ScreenDistortionPass> pass = std::make_shared<ScreenDistortionPass>();
  if (!engine::RenderPipeline::asset())
    engine::RenderPipeline::SetAsset(engine::RenderPipelineAsset{"Brellow", {"Default", "Screen Copy"}});
  if (!engine::RenderPipeline::HasPass(pass))
    engine::RenderPipeline::AddPass(pass, game::CameraScreenCopy::kScreenCopyRenderer);
}

}  // namespace content
