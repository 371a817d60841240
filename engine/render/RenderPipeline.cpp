/*
 * Draws a camera from clear to finished picture. RenderCamera chooses the target, the post passes
 * that matter and an optional scaled temporary, then hands over to DrawScene, directly or through
 * RunPostEffects. DrawScene fills the shared queue from passes and visible renderers, sorts it and
 * gives it to the batcher. The queue and draw values are rewritten for each camera, so one camera
 * must be finished before the next begins.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatcher.h"

namespace engine {

namespace {

struct PassEntry {
  std::shared_ptr<RenderPass> pass;
  int rendererIndex;
};

// State shared by all cameras; Blit borrows the batcher but brings its own queue and values, so a
// pass can blit without disturbing the camera's queue.
struct State {
  std::vector<PassEntry> passes;
  RenderQueue queue;
  SpriteBatcher batcher;
  PropertySheet drawValues;
  int lastDrawCalls = 0;
  float renderScale = 1.0f;
};

State& S() {
  static State* s = new State;  // GL objects inside are freed with the context
  return *s;
}

// Passes come out in the order they were added. The copy lets a pass change the list while it
// runs, but the pointers are borrowed: a pass removed meanwhile needs another owner until the
// camera is done.
std::vector<RenderPass*> PassesFor(const Camera& camera, RenderPassEvent event) {
  std::vector<RenderPass*> out;
  for (const PassEntry& e : S().passes)
    if (e.pass->event == event && (e.rendererIndex < 0 || e.rendererIndex == camera.rendererIndex))
      out.push_back(e.pass.get());
  return out;
}

// Compares the layer mask first, then the renderer's flat box with the camera's view; depth plays
// no part. Boxes that just touch the edge of the view count as visible.
bool Visible(const Renderer& r, const Camera& camera, const Rect& view) {
  if (!r.isVisibleTo(camera.cullingMask)) return false;
  Bounds b = r.bounds();
  Rect box = Rect::MinMax(b.min().x, b.min().y, b.max().x, b.max().y);
  return box.xMax() >= view.x && box.x <= view.xMax() && box.yMax() >= view.y && box.y <= view.yMax();
}

// A clear of the whole target goes without a scissor: a driver clears a whole surface in
// its fast path, while a scissored clear can cost it a full-screen fill.
void Clear(const Camera& camera, const Rect& pixels, const RenderTexture& target) {
  if (camera.clearFlags == CameraClearFlags::Nothing) return;
  // Half a pixel of slack matches the rounding of the sizes below: a width of 1919.6 still covers
  // a target of 1920.
  bool whole = pixels.x <= 0 && pixels.y <= 0 && pixels.width + 0.5f >= static_cast<float>(target.width()) &&
               pixels.height + 0.5f >= static_cast<float>(target.height());
  if (!whole) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width + 0.5f),
              static_cast<GLsizei>(pixels.height + 0.5f));
  }
  // Depth and stencil are cleared even when the colour is kept.
  GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  glClear(bits);
  glDisable(GL_SCISSOR_TEST);
}

// Truncates the corner and rounds the size to the nearest pixel, so 599.6 becomes 600 and not 599.
void Viewport(const Rect& pixels) {
  glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width + 0.5f),
             static_cast<GLsizei>(pixels.height + 0.5f));
}

void SetDrawValues(const Matrix4x4& vp, const Rect& pixels) {
  PropertySheet& values = S().drawValues;
  // Dropping the old values first keeps what a pass wrote for the last camera out of this one.
  values.Clear();
  values.SetMatrix(Shader::PropertyToID("_MatrixVP"), vp);
  values.SetVector(Shader::PropertyToID("_ScreenParams"), {pixels.width, pixels.height, 0, 0});
}

// Draws the scene part of a camera into `target`.
void DrawScene(Camera& camera, RenderTexture* target, const Rect& pixels) {
  State& s = S();
  if (!target->BindAsTarget()) return;
  Viewport(pixels);
  Clear(camera, pixels, *target);
  Matrix4x4 vp = camera.viewProjection();
  SetDrawValues(vp, pixels);
  // Has to come before the passes, since they may add to the queue through the context.
  s.queue.Clear();
  CameraContext ctx{camera, target, nullptr, vp, s.drawValues, s.queue};
  for (RenderPass* p : PassesFor(camera, RenderPassEvent::BeforeRendering)) p->Execute(ctx);
  Rect view = camera.worldViewRect();
  for (Renderer* r : Renderer::enabledRenderers())
    if (Visible(*r, camera, view)) r->EmitAllPasses(s.queue);
  s.queue.Sort();
  // Passes before rendering may have bound targets of their own or changed the viewport, so both
  // are set again for the queue.
  target->BindAsTarget();
  Viewport(pixels);
  // Order on screen comes from the sorted queue, so depth testing must not reject anything.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // A height of 1080 pixels with an orthographic size of 5 gives 108 pixels per unit. The floor
  // avoids dividing by zero when the size is 0 or negative.
  float pixelsPerUnit = pixels.height / std::max(2.0f * camera.orthographicSize, 1e-6f);
  s.lastDrawCalls = s.batcher.Draw(s.queue, s.drawValues, pixelsPerUnit);
  for (RenderPass* p : PassesFor(camera, RenderPassEvent::AfterRendering)) p->Execute(ctx);
}

// Draws the scene into a temporary, then lets each pass read the picture so far. With three passes
// the picture goes from the first temporary to the second, back to the first, then to the target.
// `post` must not be empty, or nothing would reach the target.
void RunPostEffects(Camera& camera, RenderTexture* target, const Rect& pixels, const std::vector<RenderPass*>& post) {
  State& s = S();
  auto first = RenderTexture::GetTemporary(target->width(), target->height(), 0, target->format());
  // The camera draws its own rect of the temporary target, like the real one.
  DrawScene(camera, first.get(), pixels);
  std::shared_ptr<RenderTexture> source = first, spare;
  for (size_t i = 0; i < post.size(); ++i) {
    bool last = i + 1 == post.size();
    // A second temporary is needed only from two passes on; a single pass draws straight to the
    // target.
    if (!last && !spare) spare = RenderTexture::GetTemporary(target->width(), target->height(), 0, target->format());
    RenderTexture* dest = last ? target : spare.get();
    dest->BindAsTarget();
    CameraContext ctx{camera, dest, source.get(), camera.viewProjection(), s.drawValues, s.queue};
    post[i]->Execute(ctx);
    if (!last) std::swap(source, spare);
  }
  RenderTexture::ReleaseTemporary(first);
  if (spare) RenderTexture::ReleaseTemporary(spare);
}

// What lies over the finished picture (the screen's interface) keeps its own pixels: no
// post effect touches it and it is drawn at the target's full size whatever the scale.
void DrawOverPicture(Camera& camera, RenderTexture* target) {
  std::vector<RenderPass*> over = PassesFor(camera, RenderPassEvent::AfterPostProcessing);
  if (over.empty() || !target->BindAsTarget()) return;
  State& s = S();
  Rect pixels = camera.pixelRect();
  Viewport(pixels);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  Matrix4x4 vp = camera.viewProjection();
  // Set again from the camera's own rect, because the scene may have been drawn at a scaled size.
  SetDrawValues(vp, pixels);
  CameraContext ctx{camera, target, nullptr, vp, s.drawValues, s.queue};
  for (RenderPass* p : over) p->Execute(ctx);
}

}  // namespace

// A null pass is ignored. The same pass can be added more than once and then runs once per entry;
// RemovePass takes out all of them.
void RenderPipeline::AddPass(std::shared_ptr<RenderPass> pass, int rendererIndex) {
  if (pass) S().passes.push_back({std::move(pass), rendererIndex});
}

void RenderPipeline::RemovePass(const std::shared_ptr<RenderPass>& pass) {
  std::erase_if(S().passes, [&](const PassEntry& e) { return e.pass == pass; });
}

void RenderPipeline::ClearPasses() { S().passes.clear(); }

bool RenderPipeline::HasPass(const std::shared_ptr<RenderPass>& pass) {
  return std::any_of(S().passes.begin(), S().passes.end(), [&](const PassEntry& e) { return e.pass == pass; });
}
int RenderPipeline::lastDrawCalls() { return S().lastDrawCalls; }

float RenderPipeline::renderScale() { return S().renderScale; }

void RenderPipeline::SetRenderScale(float scale) {
  // Tested before clamping because clamp would let NaN through; non-finite scales fall back to
  // full size.
  S().renderScale = std::isfinite(scale) ? std::clamp(scale, 0.1f, 2.0f) : 1.0f;
}

// Does nothing without a graphics device or a target.
void RenderPipeline::RenderCamera(Camera& camera) {
  if (!GraphicsDevice::Get()) return;
  RenderTexture* target = camera.targetTexture ? camera.targetTexture.get() : RenderTexture::screenTarget();
  if (!target) return;
  Rect pixels = camera.pixelRect();
  std::vector<RenderPass*> post;
  if (camera.postProcessing) {
    post = PassesFor(camera, RenderPassEvent::PostProcessing);
    // Asked before any drawing, because an empty list decides that no post temporaries are needed.
    std::erase_if(post, [&](RenderPass* p) { return !p->ChangesPicture(camera); });
  }
  // A camera sharing its target with others (a viewport rect) keeps the full size, so
  // the stretch back cannot cover their part.
  bool fills = camera.rect.x <= 0 && camera.rect.y <= 0 && camera.rect.xMax() >= 1 && camera.rect.yMax() >= 1;
  std::shared_ptr<RenderTexture> scaled;
  if (S().renderScale != 1.0f && fills) {
    // A scale of 0.5 turns 1920x1080 into 960x540. The floor of 1 keeps tiny targets from rounding
    // to an empty size.
    int w = std::max(1, static_cast<int>(std::lround(target->width() * S().renderScale)));
    int h = std::max(1, static_cast<int>(std::lround(target->height() * S().renderScale)));
    scaled = RenderTexture::GetTemporary(w, h, target->depthBits(), target->format());
    // The camera's own rect is in pixels of the full target, so it is replaced by the whole of the
    // scaled one.
    pixels = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
  }
  RenderTexture* drawTo = scaled ? scaled.get() : target;
  if (post.empty()) DrawScene(camera, drawTo, pixels);
  else RunPostEffects(camera, drawTo, pixels, post);
  if (scaled) {
    Blit(*scaled, target);
    RenderTexture::ReleaseTemporary(scaled);
  }
  DrawOverPicture(camera, target);
  // Leaves the window's framebuffer bound, so later GL drawing does not land in this camera's
  // target.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one quad over the destination without clearing it, so a blending material mixes with what
// is there. The source must not be the destination's own texture: GL leaves reading from the
// target being drawn undefined.
void RenderPipeline::Blit(Texture& source, RenderTexture* destination, Material* material) {
  if (!GraphicsDevice::Get()) return;
  static std::shared_ptr<Material> copy = Material::Create("Engine/Blit");
  Material* m = material ? material : copy.get();
  if (destination) {
    if (!destination->BindAsTarget()) return;
  } else {
    Window& w = GraphicsDevice::Get()->window();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w.drawableWidth(), w.drawableHeight());
  }
  // Positions in clip space, corners in sprite order.
  RenderQueue quad;
  DrawKey key;
  key.material = m;
  key.texture = &source;
  SpriteVertex corners[4] = {{{-1, 1, 0}, {0, 1}, Color::white()},
                             {{1, 1, 0}, {1, 1}, Color::white()},
                             {{-1, -1, 0}, {0, 0}, Color::white()},
                             {{1, -1, 0}, {1, 0}, Color::white()}};
  quad.AddQuad(key, corners);
  PropertySheet values;
  // The corners already run from -1 to 1 in clip space, so an identity matrix makes them cover the
  // viewport whatever the camera.
  values.SetMatrix(Shader::PropertyToID("_MatrixVP"), Matrix4x4::identity());
  glDisable(GL_SCISSOR_TEST);
  S().batcher.Draw(quad, values);
}

}  // namespace engine
