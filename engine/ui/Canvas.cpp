/*
 * Keeps a registry of enabled canvases and, at the start of each frame, fits the root ones to
 * their screen or camera before rebuilding layouts. The first canvas to wake installs the frame
 * hooks; enabling a canvas registers and sizes it. The scale flows from an optional CanvasScaler
 * through SetScaleFactor into UpdateRootRect, which divides the screen size by it and scales the
 * transform back up.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

// The static flag keeps later canvases from adding the handlers again, which would repeat the
// layout work every frame.
void InstallFrameHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ScreenInfo::SetSizeProvider([] {
    return Graphics::initialized() ? Vec2Int{Graphics::screenWidth(), Graphics::screenHeight()} : Vec2Int{};
  });
  UiRenderer::Install();
  Runtime::Get().onBeginFrame += [] { Canvas::ForceUpdateCanvases(); };
}
}  // namespace

Canvas* Canvas::Create(const std::string& name, RenderMode mode, int order) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  Canvas* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = mode;
  canvas->sortingOrder = order;
  // The mode is set only after AddComponent, so any sizing done by OnEnable used the default
  // overlay mode; this sizes for the requested one.
  canvas->UpdateRootRect();
  EventSystem::EnsureExists();
  return canvas;
}

// UpdateRootRect divides by this factor, so zero, negative, tiny and non-finite values all fall
// back to 1.
void Canvas::SetScaleFactor(float f) { scaleFactor_ = std::isfinite(f) && f > 1e-4f ? f : 1.0f; }

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject()->parentObject();
  // The search begins at the parent, because starting here would find this canvas itself.
  return !p || !p->GetComponentInParent<Canvas>();
}

// Climbs to the very top and keeps the last match, giving the outermost enabled canvas, or this
// one if no enabled canvas lies above. Disabled canvases are passed over here, while isRootCanvas
// has no such test of its own.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* p = gameObject()->parentObject(); p; p = p->parentObject())
    if (auto* c = p->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  return root;
}

int Canvas::effectiveSortingOrder() {
  if (isRootCanvas() || overrideSorting) return sortingOrder;
  return rootCanvas()->sortingOrder;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

// The root's mode decides, even for a nested canvas. Only world space falls back to the main
// camera; camera mode without a worldCamera yields null, which makes the canvas act as an overlay.
Camera* Canvas::eventCamera() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  Camera* cam = root->worldCamera.get();
  if (!cam && root->renderMode == RenderMode::WorldSpace) cam = Camera::main();
  return cam;
}

bool Canvas::drawsAsOverlay() const { return eventCamera() == nullptr; }

void Canvas::UpdateRootRect() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = rectTransform();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  // Must run before scaleFactor_ is read below, or a screen resize would be laid out with the
  // previous scale.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) scaler->Apply();
  Vec2 screen = ScreenInfo::size();
  Camera* cam = eventCamera();
  if (cam) screen = {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
  float s = scaleFactor_;
  // A 1920x1080 screen at scale 2 gives a rectangle of 960x540 units.
  if (rt->sizeDelta() != screen / s) rt->SetSizeDelta(screen / s);
  Transform* t = transform();
  // Awake centres the root's pivot, so placing it mid-screen makes the rectangle span the screen
  // from 0,0. The local scale turns canvas units back into pixels: 960 units at scale 2 cover
  // 1920.
  if (!cam) {
    Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (t->position() != centre || t->rotation() != Quaternion::identity())
      t->SetPositionAndRotation(centre, Quaternion::identity());
    if (t->localScale() != Vec3{s, s, 1}) t->SetLocalScale({s, s, 1});
    return;
  }
  // One canvas unit covers as much of the view as one screen pixel times the scale.
  float worldPerPixel = 2.0f * cam->orthographicSize / screen.y;
  Transform* ct = cam->transform();
  Vec3 at = ct->position() + Vec3{0, 0, planeDistance};
  t->SetPositionAndRotation(at, ct->rotation());
  // With an orthographicSize of 5 and a height of 1000, a pixel is 0.01 world units, so at scale 2
  // a canvas unit covers 0.02.
  t->SetLocalScale({worldPerPixel * s, worldPerPixel * s, 1});
}

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

const UiTree& Canvas::tree() {
  tree_.Update(gameObject());
  return tree_;
}

void Canvas::ForceUpdateCanvases() {
  // A copy of the registry, since enabling and disabling canvases edits it; the copy
  // keeps its storage from frame to frame, and a nested call makes its own.
  static std::vector<Canvas*> spare;
  std::vector<Canvas*> canvases;
  canvases.swap(spare);
  canvases.assign(Registry().begin(), Registry().end());
  // All roots are sized before any layout is rebuilt, so layouts work from this frame's
  // rectangles.
  for (Canvas* c : canvases)
    if (c->isRootCanvas()) c->UpdateRootRect();
  for (Canvas* c : canvases)
    if (c->isRootCanvas() && c->rectTransform()) LayoutRebuilder::Rebuild(c->tree_, c->gameObject());
  // Clearing keeps the capacity for the next call but leaves no canvas pointers behind in the
  // static vector.
  canvases.clear();
  spare.swap(canvases);
}

void Canvas::Awake() {
  InstallFrameHooks();
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  if (isRootCanvas()) rt->SetPivot({0.5f, 0.5f});
}

void Canvas::OnEnable() {
  // Appending keeps the registry in the order of enabling, so a canvas switched off and on again
  // moves to the end.
  Registry().push_back(this);
  UpdateRootRect();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

}  // namespace engine
