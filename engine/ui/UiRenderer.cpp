#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

namespace engine {

namespace {
bool HiddenMaskFace(const Graphic& g) {
  auto* m = g.GetComponent<Mask>();
  return m && m->isActiveAndEnabled() && !m->showMaskGraphic;
}

// True when no pixel of `piece`, placed by `m` at depth `z`, can fall inside `clip`
// (screen space, as Clipping gives it): a scrolled-off cell costs neither vertices nor a
// place in a batch. A pixel of margin keeps rounding of the scissor box from mattering.
bool OutsideClip(const UiPiece& piece, const Affine2& m, float z, const Rect& clip, const Camera* cam) {
  Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
  for (const UiVertex& v : piece.mesh.vertices) {
    Vec2 w = m.Apply(v.position);
    lo = Vec2::Min(lo, w);
    hi = Vec2::Max(hi, w);
  }
  Vec2 s0{Mathf::Infinity, Mathf::Infinity}, s1{-Mathf::Infinity, -Mathf::Infinity};
  for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
    Vec2 s = RectTransform::WorldToScreen({corner.x, corner.y, z}, cam);
    s0 = Vec2::Min(s0, s);
    s1 = Vec2::Max(s1, s);
  }
  constexpr float kMargin = 1.0f;
  return s1.x < clip.xMin() - kMargin || s0.x > clip.xMax() + kMargin || s1.y < clip.yMin() - kMargin ||
         s0.y > clip.yMax() + kMargin;
}

// The last enabled camera drawing to the screen carries the overlay canvases.
bool CarriesOverlay(const Camera& camera) {
  Camera* last = nullptr;
  for (Camera* c : Camera::allCameras())
    if (!c->targetTexture) last = c;
  return last == &camera;
}
}  // namespace

void UiRenderer::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  RenderPipeline::AddPass(std::make_shared<UiRenderer>(Canvases::OfCamera));
  RenderPipeline::AddPass(std::make_shared<UiRenderer>(Canvases::Overlay));
}

UiRenderer::UiRenderer(Canvases which) : which_(which) {
  event = which == Canvases::Overlay ? RenderPassEvent::AfterPostProcessing : RenderPassEvent::AfterRendering;
}

const std::shared_ptr<Material>& UiRenderer::defaultMaterial() {
  static std::shared_ptr<Material> m = Material::Create("Engine/SpriteUnlit");
  return m;
}

void UiRenderer::Collect(Canvas* canvas) {
  Camera* cam = canvas->eventCamera();
  size_t first = batcher_.size();
  UiWalk::ForEachGraphic(canvas, [&](Graphic& g, int /*depth*/, int order) {
    if (HiddenMaskFace(g)) return;
    float alpha = CanvasGroup::AlphaFor(g.gameObject());
    if (alpha <= 0) return;
    pieces_.Clear();
    g.PopulatePieces(pieces_, alpha);
    std::optional<Rect> clip = Clipping::ScreenClipRect(g.gameObject(), cam);
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    Affine2 m = g.transform()->localToWorld();
    float z = g.transform()->position().z;
    Material* material = g.material ? g.material.get() : nullptr;
    for (const UiPiece& p : pieces_)
      if (!clip || !OutsideClip(p, m, z, *clip, cam)) batcher_.Add(p, m, z, material, clip, order);
  });
  pieces_.Clear();
  batcher_.SortFrom(first);
}

void UiRenderer::Execute(CameraContext& ctx) {
  bool overlay = which_ == Canvases::Overlay;
  if (overlay && !CarriesOverlay(ctx.camera)) return;
  // Layout is brought up to date once per camera, before its first interface pass.
  if (!overlay) Canvas::ForceUpdateCanvases();
  roots_.clear();
  for (Canvas* c : Canvas::all())
    if (c->isRootCanvas() && c->isActiveAndEnabled()) roots_.push_back(c);
  std::stable_sort(roots_.begin(), roots_.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  batcher_.Clear();
  for (Canvas* c : roots_) {
    Camera* cam = c->eventCamera();
    if (overlay ? !cam : cam == &ctx.camera) Collect(c);
  }
  roots_.clear();
  if (batcher_.empty()) return;
  Font::FlushAtlases();
  Rect pixels = ctx.camera.pixelRect();
  glDisable(GL_DEPTH_TEST);
  const PropertySheet* values = &ctx.drawValues;
  float pixelsPerUnit = pixels.height / std::max(2.0f * ctx.camera.orthographicSize, 1e-6f);
  if (overlay) {
    pixelsPerUnit = 1.0f;
    // Overlay units are screen pixels from the bottom-left of the camera's view.
    static const int vp = Shader::PropertyToID("_MatrixVP");
    overlayValues_ = ctx.drawValues;
    overlayValues_.SetMatrix(vp, Matrix4x4::Ortho(0, pixels.width, 0, pixels.height, -1000, 1000));
    values = &overlayValues_;
  }
  batcher_.Draw(*values, pixels, pixelsPerUnit);
  batcher_.Clear();
}

}  // namespace engine
