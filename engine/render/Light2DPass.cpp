/*
 * Prepares 2D lighting for each camera before its sprites are drawn. Execute sums the visible
 * global lights into an ambient colour, queues point and freeform lights as geometry, and draws
 * them into a light buffer. The results reach the lit shader through global shader values and a
 * keyword, which outlast the pass, so each run must set or withdraw them for its own camera. The
 * buffer, queue and parameter sheets are members reused from one camera to the next.
 */
#include "engine/render/Light2DPass.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
int AmbientId() {
  static const int id = Shader::PropertyToID("_AmbientLight");
  return id;
}
int LightTextureId() {
  static const int id = Shader::PropertyToID("_LightTexture");
  return id;
}
int LightParamsId() {
  static const int id = Shader::PropertyToID("_LightParams");
  return id;
}
constexpr const char* kKeyword = "LIGHT_TEXTURE";

bool SeenBy(const Light2D& light, const Camera& camera) {
  const GameObject* go = light.gameObject();
  // The layer is a bit in the camera's mask: layer 3 tests bit 8, and a mask of -1 sees every
  // layer.
  return go && light.isActiveAndEnabled() && (camera.cullingMask & (1 << go->layer())) != 0;
}
}  // namespace

Light2DPass::Light2DPass() : material_(Material::Create("Engine/Light2D")) {
  event = RenderPassEvent::BeforeRendering;
}

const std::shared_ptr<Light2DPass>& Light2DPass::instance() {
  static const std::shared_ptr<Light2DPass> pass = std::make_shared<Light2DPass>();
  return pass;
}

void Light2DPass::Install() {
  std::shared_ptr<RenderPass> pass = instance();
  // Runs whenever a light is enabled, so the check keeps the shared pass from being added twice.
  if (!RenderPipeline::HasPass(pass)) RenderPipeline::AddPass(pass);
}

void Light2DPass::ResetGlobals() {
  Shader::globals().Remove(AmbientId());
  Shader::globals().Remove(LightTextureId());
  Shader::DisableKeyword(kKeyword);
  wroteGlobals_ = false;
}

void Light2DPass::Execute(CameraContext& ctx) {
  std::vector<const Light2D*> local;
  Color ambient{0, 0, 0, 1};
  bool anyGlobal = false, any = false;
  for (const Light2D* l : Light2D::enabledLights()) {
    if (!SeenBy(*l, ctx.camera)) continue;
    any = true;
    if (l->lightType == Light2DType::Global) {
      ambient = ambient + l->contribution();
      anyGlobal = true;
    } else {
      local.push_back(l);
    }
  }
  if (!any) {
    // Values left by an earlier camera or frame would otherwise still tint this one. The flag
    // skips the work when nothing was written.
    if (wroteGlobals_) ResetGlobals();
    return;
  }
  // Without a global light the ambient is white even if point lights are present. The sum starts
  // with alpha 1 and adds to it, so alpha is set back to 1.
  ambient = anyGlobal ? ambient.WithAlpha(1.0f) : Color::white();
  Shader::globals().SetColor(AmbientId(), ambient);
  wroteGlobals_ = true;
  Rect pixels = ctx.camera.pixelRect();
  // Rounded up and at least 1, so a small view still gets a usable buffer: 1366 pixels at scale
  // 0.1 give 137.
  int w = std::max(1, static_cast<int>(std::ceil(pixels.width * Light2D::lightBufferScale())));
  int h = std::max(1, static_cast<int>(std::ceil(pixels.height * Light2D::lightBufferScale())));
  // EnsureBuffer is tested last, so no buffer is made while there are only global lights. If it
  // fails, the ambient colour still applies and the keyword is turned off so the shader does not
  // read a stale texture.
  if (local.empty() || !EnsureBuffer(w, h)) {
    Shader::DisableKeyword(kKeyword);
    return;
  }
  queue_.Clear();
  params_.clear();
  // At most one sheet is added per local light, so this capacity is enough and the vector never
  // moves the sheets while the queue points at them.
  params_.reserve(local.size());  // keys point into it
  for (const Light2D* l : local) {
    if (l->lightType == Light2DType::Point) AddPoint(*l);
    else AddFreeform(*l);
  }
  glDisable(GL_DEPTH_TEST);
  // glClear obeys the scissor rectangle, so it is disabled for the clear to reach the whole
  // buffer.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  batcher_.Draw(queue_, ctx.drawValues);
  Shader::globals().SetTexture(LightTextureId(), buffer_);
  Shader::EnableKeyword(kKeyword);
}

bool Light2DPass::EnsureBuffer(int width, int height) {
  if (!buffer_) {
    // Half floats can hold sums above 1 where lights overlap; the 8-bit fallback clips them. The
    // choice is made once, when the buffer is first created.
    auto format = RenderTexture::SupportsFormat(RenderTextureFormat::ARGBHalf) ? RenderTextureFormat::ARGBHalf
                                                                                : RenderTextureFormat::ARGB32;
    buffer_ = std::make_shared<RenderTexture>(width, height, 0, format);
    buffer_->name = "Light Buffer";
  }
  buffer_->SetSize(width, height);
  // Leaves the buffer bound on success, which the clear and draw in Execute rely on.
  return buffer_->BindAsTarget();
}

void Light2DPass::AddPoint(const Light2D& light) {
  float outer = light.outerRadius();
  // Nothing to draw, and the division by outer below needs it above zero.
  if (outer <= 0) return;
  PropertySheet& p = params_.emplace_back();
  // Falloff 0..1 maps to an exponent of 1..4 on the remaining distance.
  float falloff = std::isfinite(light.falloffIntensity) ? Mathf::Clamp01(light.falloffIntensity) : 0.5f;
  // Inner 1, outer 4 and falloff 0.5 give a ratio of 0.25 and an exponent of 2.5.
  p.SetVector(LightParamsId(), {light.innerRadius() / outer, 1.0f + 3.0f * falloff, 0, 0});
  DrawKey key;
  key.material = material_.get();
  key.block = &p;
  Vec3 c = light.transform()->position();
  Color col = light.contribution();
  // Texture coordinates run -1..1 from the centre, so their length is the distance in outer radii,
  // the same unit as the ratio above. With the centre at (4, 2) and outer 3, corner(-1, 1) lies at
  // (1, 5). Only the transform's position is used, so its scale does not change the radius.
  auto corner = [&](float sx, float sy) { return SpriteVertex{{c.x + sx * outer, c.y + sy * outer, 0}, {sx, sy}, col}; };
  SpriteVertex quad[4] = {corner(-1, 1), corner(1, 1), corner(-1, -1), corner(1, -1)};
  queue_.AddQuad(key, quad);
}

void Light2DPass::AddFreeform(const Light2D& light) {
  std::vector<Vec2> outline;
  for (Vec3 p : light.shapePath()) {
    Vec3 w = light.transform()->TransformPoint(p);
    outline.push_back({w.x, w.y});
  }
  DrawKey key;
  key.material = material_.get();
  Color col = light.contribution();
  // An outline may be concave, and the triangle fan below is right only for convex shapes, so it
  // is split first.
  for (const std::vector<Vec2>& piece : ConvexDecomposition::Decompose(outline)) {
    std::vector<SpriteVertex> verts;
    std::vector<uint32_t> idx;
    // Every vertex has the same coordinates and colour, so the shape is lit evenly.
    for (Vec2 v : piece) verts.push_back({{v.x, v.y, 0}, {0, 0}, col});
    // Fans out from vertex 0: four points give (0, 1, 2) and (0, 2, 3). Writing i + 1 < size
    // avoids the unsigned wrap that size - 1 would have on an empty piece.
    for (uint32_t i = 1; i + 1 < piece.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
    queue_.AddMesh(key, verts, idx);
  }
}

}  // namespace engine
