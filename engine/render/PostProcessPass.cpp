/*
 * Turns the volume settings in force at a camera into shader keywords and values, then draws the
 * source picture through one uber material into the colour target. The pipeline asks
 * ChangesPicture first; Execute later evaluates the stack again, picks the stages, sends their
 * values, builds the bloom texture and blits. The stack, the materials and the grain seed live in
 * one shared pass, so each step relies on UpdateStack having run for the current camera.
 */
#include "engine/render/PostProcessPass.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ChromaticAberration.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/FilmGrain.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Tonemapping.h"
#include "engine/render/Vignette.h"
#include "engine/render/WhiteBalance.h"

namespace engine {

namespace {

// Settings come from anyone's profile: out-of-range values are brought into range here.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
// Finite goes first because NaN fails ordered comparisons and could slip through a clamp. An
// infinity becomes the fallback, not a limit: with range 0..1 and fallback 0, +infinity gives 0.
float Clamped(float v, float lo, float hi, float fallback) { return Mathf::Clamp(Finite(v, fallback), lo, hi); }

// Channel factors for a colour temperature and tint, normalised so grey keeps its
// brightness: warmer raises red and lowers blue, positive tint lowers green.
Vec4 WhiteBalanceFactors(float temperature, float tint) {
  float t = Clamped(temperature, -100, 100, 0) / 100.0f, g = Clamped(tint, -100, 100, 0) / 100.0f;
  Vec4 f{1.0f + 0.3f * t, 1.0f - 0.3f * g, 1.0f - 0.3f * t, 1.0f};
  // The weights sum to 1, so neutral settings divide by 1. Temperature 100 with tint 0 gives 1.3,
  // 1, 0.7 and a luma of 1.042, hence factors of about 1.247, 0.960, 0.672. Within the clamped
  // ranges luma stays above 0.7, so the division never meets zero.
  float luma = 0.2126f * f.x + 0.7152f * f.y + 0.0722f * f.z;
  return {f.x / luma, f.y / luma, f.z / luma, 1.0f};
}

}  // namespace

// All four materials use the same shader but hold their own keywords and values. The two blur
// materials differ in blending: blurUp_ must add to what its target already holds.
PostProcessPass::PostProcessPass()
    : uber_(Material::Create("Engine/PostProcess")),
      prefilter_(Material::Create("Engine/PostProcess")),
      blurDown_(Material::Create("Engine/PostProcess")),
      blurUp_(Material::Create("Engine/PostProcess")) {
  event = RenderPassEvent::PostProcessing;
  prefilter_->EnableKeyword("BLOOM_PREFILTER");
  blurDown_->EnableKeyword("BLOOM_BLUR");
  blurUp_->EnableKeyword("BLOOM_BLUR");
  blurUp_->SetBlendMode(BlendMode::Additive);
}

const std::shared_ptr<PostProcessPass>& PostProcessPass::instance() {
  static const std::shared_ptr<PostProcessPass> pass = std::make_shared<PostProcessPass>();
  return pass;
}

void PostProcessPass::Install() {
  std::shared_ptr<RenderPass> pass = instance();
  // AddPass does not look for duplicates, so without this check a second Install would run the
  // effects twice for a camera.
  if (!RenderPipeline::HasPass(pass)) RenderPipeline::AddPass(pass);
}

// Also leaves stack_ and the keywords of uber_ set for this camera.
bool PostProcessPass::ChangesPicture(Camera& camera) {
  UpdateStack(camera);
  return SelectEffects();
}

void PostProcessPass::UpdateStack(Camera& camera) {
  Vec3 at = camera.transform()->position();
  // Depth is dropped: volumes are evaluated at the camera's x and y.
  stack_.Update({at.x, at.y});
}

// Turns on the shader's stage of each effect that changes the picture; false when none does.
bool PostProcessPass::SelectEffects() {
  bool any = false;
  auto use = [&](const char* keyword, bool on) {
    // Keywords stay on the shared material between cameras, so an effect that is off has to be
    // disabled explicitly or it would carry over from the last camera.
    if (on) uber_->EnableKeyword(keyword);
    else uber_->DisableKeyword(keyword);
    any = any || on;
  };
  const auto& ld = *stack_.GetComponent<LensDistortion>();
  // The limits and fallbacks match those in SetColorValues, so keyword and value agree. Fallbacks
  // here are the neutral values: a NaN intensity reads as 0 and leaves the stage off.
  use("DISTORTION", Clamped(ld.intensity, -1, 1, 0) != 0 || Clamped(ld.scale, 0.01f, 5, 1) != 1);
  use("CHROMATIC", Clamped(stack_.GetComponent<ChromaticAberration>()->intensity, 0, 1, 0) > 0);
  use("BLOOM", Finite(stack_.GetComponent<Bloom>()->intensity, 0) > 0);
  const auto& ca = *stack_.GetComponent<ColorAdjustments>();
  const auto& wb = *stack_.GetComponent<WhiteBalance>();
  Color filter = ca.colorFilter.value;
  // White balance shares the grading stage, so a temperature or tint alone turns it on even with
  // neutral colour adjustments.
  use("GRADING", Clamped(ca.postExposure, -20, 20, 0) != 0 || Clamped(ca.contrast, -100, 100, 0) != 0 ||
                     Clamped(ca.saturation, -100, 100, 0) != 0 || filter.r != 1 || filter.g != 1 || filter.b != 1 ||
                     Clamped(wb.temperature, -100, 100, 0) != 0 || Clamped(wb.tint, -100, 100, 0) != 0);
  use("HUE_SHIFT", Clamped(ca.hueShift, -180, 180, 0) != 0);
  TonemappingMode tonemap = stack_.GetComponent<Tonemapping>()->mode.value;
  use("TONEMAP_NEUTRAL", tonemap == TonemappingMode::Neutral);
  use("TONEMAP_ACES", tonemap == TonemappingMode::ACES);
  use("VIGNETTE", Clamped(stack_.GetComponent<Vignette>()->intensity, 0, 1, 0) > 0);
  use("GRAIN", Clamped(stack_.GetComponent<FilmGrain>()->intensity, 0, 1, 0) > 0);
  return any;
}

void PostProcessPass::Execute(CameraContext& ctx) {
  if (!ctx.source || !ctx.colorTarget) return;
  // Repeats what ChangesPicture did, so the settings and keywords belong to this camera whatever
  // was evaluated in between.
  UpdateStack(ctx.camera);
  SelectEffects();
  SetColorValues(ctx);
  std::vector<std::shared_ptr<RenderTexture>> used;
  std::shared_ptr<RenderTexture> bloom = BuildBloom(*ctx.source, used);
  const Bloom& b = *stack_.GetComponent<Bloom>();
  // Without a bloom texture both numbers are 0. Intensity has no upper limit here, just a floor of
  // 0.
  uber_->SetVector("_Bloom", {bloom ? std::max(Finite(b.intensity, 0), 0.0f) : 0.0f, bloom ? 1.0f : 0.0f, 0, 0});
  uber_->SetColor("_BloomTint", b.tint.value);
  uber_->SetTexture("_BloomTex", bloom);
  RenderPipeline::Blit(*ctx.source, ctx.colorTarget, uber_.get());
  // Unhook the texture before its target is released, or the material would go on referring to a
  // temporary that may be handed out again.
  uber_->SetTexture("_BloomTex", nullptr);
  for (auto& t : used) RenderTexture::ReleaseTemporary(t);
}

// Sends the values of the effects whether their stage is on or not. Needs an updated stack_ and a
// non-null ctx.colorTarget, which Execute checks.
void PostProcessPass::SetColorValues(const CameraContext& ctx) {
  const auto& ca = *stack_.GetComponent<ColorAdjustments>();
  // Exposure is in stops: 1 doubles the light, -1 halves it. The limit of 20 keeps the factor at
  // or below 1048576.
  float exposure = std::exp2(Clamped(ca.postExposure, -20, 20, 0));
  // Contrast and saturation map -100..100 to 0..2 with 1 as neutral; hue becomes a fraction of a
  // full turn, so 90 degrees gives 0.25.
  float contrast = 1.0f + Clamped(ca.contrast, -100, 100, 0) / 100.0f;
  float hue = Clamped(ca.hueShift, -180, 180, 0) / 360.0f;
  float saturation = 1.0f + Clamped(ca.saturation, -100, 100, 0) / 100.0f;
  uber_->SetVector("_ColorAdjust", {exposure, contrast, hue, saturation});
  uber_->SetColor("_ColorFilter", ca.colorFilter.value);
  const auto& wb = *stack_.GetComponent<WhiteBalance>();
  uber_->SetVector("_WhiteBalance", WhiteBalanceFactors(wb.temperature, wb.tint));

  const auto& tm = *stack_.GetComponent<Tonemapping>();
  uber_->SetVector("_Tonemap", {static_cast<float>(tm.mode.value), 0, 0, 0});

  const auto& v = *stack_.GetComponent<Vignette>();
  // A target without height would divide by zero, so it counts as square.
  float aspect = ctx.colorTarget->height() > 0
                     ? static_cast<float>(ctx.colorTarget->width()) / static_cast<float>(ctx.colorTarget->height())
                     : 1.0f;
  uber_->SetVector("_Vignette", {Clamped(v.intensity, 0, 1, 0), Clamped(v.smoothness, 0.01f, 1, 0.2f),
                                 v.rounded ? 1.0f : 0.0f, aspect});
  Vec2 vc = v.center;
  uber_->SetVector("_VignetteCenter", {Finite(vc.x, 0.5f), Finite(vc.y, 0.5f), 0, 0});
  uber_->SetColor("_VignetteColor", v.color.value);

  const auto& g = *stack_.GetComponent<FilmGrain>();
  // The unsigned product wraps by design. The remainder below keeps the value sent in 0..1023,
  // which a float holds exactly; starting from seed 0 the first one is 863.
  grainSeed_ = grainSeed_ * 1664525u + 1013904223u;  // a new pattern each frame
  uber_->SetVector("_Grain", {Clamped(g.intensity, 0, 1, 0), Clamped(g.response, 0, 1, 0.8f),
                              static_cast<float>(grainSeed_ % 1024u), 0});

  const auto& chroma = *stack_.GetComponent<ChromaticAberration>();
  uber_->SetVector("_Chromatic", {Clamped(chroma.intensity, 0, 1, 0), 0, 0, 0});

  const auto& ld = *stack_.GetComponent<LensDistortion>();
  // The lower limit of 0.01 keeps the reciprocal sent below finite, at most 100; a scale of 2 is
  // sent as 0.5.
  float scale = Clamped(ld.scale, 0.01f, 5, 1);
  uber_->SetVector("_Distortion", {Clamped(ld.intensity, -1, 1, 0), Clamped(ld.xMultiplier, 0, 1, 1),
                                   Clamped(ld.yMultiplier, 0, 1, 1), 1.0f / scale});
  Vec2 dc = ld.center;
  uber_->SetVector("_DistortionCenter", {Finite(dc.x, 0.5f), Finite(dc.y, 0.5f), 0, 0});
}

// Thresholds into a half-size target, blurs down a chain of halving targets, then adds
// each level back onto the one above, weighted by scatter.
std::shared_ptr<RenderTexture> PostProcessPass::BuildBloom(RenderTexture& source,
                                                           std::vector<std::shared_ptr<RenderTexture>>& used) {
  // Every target taken is appended to `used`, which must arrive empty since its first entry is the
  // result. The caller releases them after drawing with the result.
  const Bloom& b = *stack_.GetComponent<Bloom>();
  if (!(Finite(b.intensity, 0) > 0)) return nullptr;
  auto format = RenderTexture::SupportsFormat(RenderTextureFormat::ARGBHalf) ? RenderTextureFormat::ARGBHalf
                                                                              : RenderTextureFormat::ARGB32;
  int w = std::max(1, source.width() / 2), h = std::max(1, source.height() / 2);
  used.push_back(RenderTexture::GetTemporary(w, h, 0, format));
  prefilter_->SetVector("_Params", {std::max(Finite(b.threshold, 0.9f), 0.0f), std::max(Finite(b.clamp, 65472), 0.0f), 0, 0});
  RenderPipeline::Blit(source, used.back().get(), prefilter_.get());
  blurDown_->SetVector("_Params", {1, 0, 0, 0});
  // The prefiltered level counts towards kMaxBloomSteps. A 1920x1080 source gives 960x540,
  // 480x270, 240x135, 120x67, 60x33 and 30x16; a 16x16 one stops after 8, 4 and 2. Going on only
  // above 2 keeps the halved sizes from reaching 0.
  for (int i = 1; i < kMaxBloomSteps && w > 2 && h > 2; ++i) {
    RenderTexture& above = *used.back();
    w /= 2;
    h /= 2;
    used.push_back(RenderTexture::GetTemporary(w, h, 0, format));
    // The texel size is that of the texture being read, not the one drawn to, and changes with
    // each level, so it is set before each blit.
    blurDown_->SetVector("_TexelSize", {1.0f / static_cast<float>(above.width()), 1.0f / static_cast<float>(above.height()), 0, 0});
    RenderPipeline::Blit(above, used.back().get(), blurDown_.get());
  }
  blurUp_->SetVector("_Params", {Clamped(b.scatter, 0, 1, 0.7f), 0, 0, 0});
  // Runs from the smallest level up, so each level already contains the ones below when it is
  // added to the next. Blit does not clear its destination, which keeps the downsampled picture
  // there to add to. With a single level the loop does not run.
  for (size_t i = used.size() - 1; i > 0; --i) {
    RenderTexture& below = *used[i];
    blurUp_->SetVector("_TexelSize", {0.5f / static_cast<float>(below.width()), 0.5f / static_cast<float>(below.height()), 0, 0});
    RenderPipeline::Blit(below, used[i - 1].get(), blurUp_.get());
  }
  return used.front();
}

}  // namespace engine
