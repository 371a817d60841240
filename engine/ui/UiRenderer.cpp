#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiWalk.h"

namespace engine {

namespace {
bool HiddenMaskFace(const Graphic& g) {
  auto* m = g.GetComponent<Mask>();
  return m && m->isActiveAndEnabled() && !m->showMaskGraphic;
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

void UiRenderer::Collect(Canvas* canvas, std::vector<Item>& items) const {
  Camera* cam = canvas->eventCamera();
  std::vector<std::pair<int, Item>> ordered;
  UiWalk::ForEachGraphic(canvas, [&](Graphic& g, int depth, int order) {
    if (HiddenMaskFace(g)) return;
    float alpha = CanvasGroup::AlphaFor(g.gameObject());
    if (alpha <= 0) return;
    std::vector<UiPiece> pieces;
    g.PopulatePieces(pieces, alpha);
    std::optional<Rect> clip = Clipping::ScreenClipRect(g.gameObject(), cam);
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    Affine2 m = g.transform()->localToWorld();
    float z = g.transform()->position().z;
    for (UiPiece& p : pieces) {
      Item item;
      item.clip = clip;
      item.material = g.material ? g.material.get() : defaultMaterial().get();
      item.texture = p.texture;
      for (const UiVertex& v : p.mesh.vertices) {
        Vec2 w = m.Apply(v.position);
        item.vertices.push_back({{w.x, w.y, z}, v.uv, v.color});
      }
      item.indices = p.mesh.indices;
      ordered.emplace_back(order, std::move(item));
    }
    (void)depth;
  });
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, item] : ordered) items.push_back(std::move(item));
}

void UiRenderer::Draw(const std::vector<Item>& items, const PropertySheet& values, Rect viewport) {
  RenderQueue queue;
  std::optional<Rect> clip;
  auto flush = [&] {
    if (queue.empty()) return;
    if (clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(viewport.x + clip->x), static_cast<GLint>(viewport.y + clip->y),
                static_cast<GLsizei>(clip->width + 0.5f), static_cast<GLsizei>(clip->height + 0.5f));
    }
    batcher_.Draw(queue, values);
    glDisable(GL_SCISSOR_TEST);
    queue.Clear();
  };
  for (const Item& item : items) {
    if (item.clip != clip) {
      flush();
      clip = item.clip;
    }
    DrawKey key;
    key.material = item.material;
    key.texture = item.texture.get();
    queue.AddMesh(key, item.vertices, item.indices);
  }
  flush();
}

void UiRenderer::Execute(CameraContext& ctx) {
  bool overlay = which_ == Canvases::Overlay;
  if (overlay && !CarriesOverlay(ctx.camera)) return;
  // Layout is brought up to date once per camera, before its first interface pass.
  if (!overlay) Canvas::ForceUpdateCanvases();
  std::vector<Item> items;
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::all())
    if (c->isRootCanvas() && c->isActiveAndEnabled()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : roots) {
    Camera* cam = c->eventCamera();
    if (overlay ? !cam : cam == &ctx.camera) Collect(c, items);
  }
  if (items.empty()) return;
  Font::FlushAtlases();
  Rect pixels = ctx.camera.pixelRect();
  glDisable(GL_DEPTH_TEST);
  if (!overlay) {
    Draw(items, ctx.drawValues, pixels);
    return;
  }
  // Overlay units are screen pixels from the bottom-left of the camera's view.
  PropertySheet values = ctx.drawValues;
  values.SetMatrix(Shader::PropertyToID("_MatrixVP"), Matrix4x4::Ortho(0, pixels.width, 0, pixels.height, -1000, 1000));
  Draw(items, values, pixels);
}

}  // namespace engine
