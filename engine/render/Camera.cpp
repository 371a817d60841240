/*
 * Keeps a list of the enabled cameras and converts points between screen pixels, viewport
 * fractions and world space. The conversions build on pixelRect, projectionMatrix and
 * worldToCameraMatrix, which are worked out anew at each call and so follow changes of transform,
 * target and rectangle. In viewport and screen points, z is the distance in front of the camera in
 * world units.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}
}  // namespace

// Leaves the list here as well, so that it keeps no pointer to a destroyed camera.
Camera::~Camera() { OnDisable(); }

void Camera::OnEnable() {
  // The search keeps a camera from being listed twice when it is enabled again.
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

Camera* Camera::main() {
  for (Camera* c : allCameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = Registry();
  // Lowest depth first; equal depths keep the order in which the cameras were enabled. Since
  // main() walks this list, it finds the tagged camera with the lowest depth.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(targetTexture ? targetTexture->width() : Graphics::screenWidth());
  float h = static_cast<float>(targetTexture ? targetTexture->height() : Graphics::screenHeight());
  // Edges are clamped rather than the size, which cuts off what lies outside: x -0.25 with width
  // 0.5 on a target 800 wide covers 0 to 200.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
  return Rect::MinMax(x0 * w, y0 * h, std::max(x1, x0) * w, std::max(y1, y0) * h);
}

// Rounded to the nearest pixel and at least 1, so aspect() does not divide by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height + 0.5f)); }

float Camera::aspect() const {
  return aspect_ ? *aspect_ : static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  // orthographicSize is half the visible height: 5 at an aspect of 2 shows 10 units by 20.
  float h = orthographicSize, w = orthographicSize * aspect();
  return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

// GL eye space looks down -z; the camera looks down +z, hence the z flip.
Matrix4x4 Camera::worldToCameraMatrix() const {
  // Only the position and the turn about z enter the view; the transform's scale and tilt have no
  // effect.
  const Transform* t = transform();
  Matrix4x4 camToWorld;
  if (t) camToWorld = Matrix4x4::Translate(t->position()) * Matrix4x4::RotateZ(t->eulerAngles().z);
  return Matrix4x4::Scale({1, 1, -1}) * camToWorld.inverse();
}

Rect Camera::worldViewRect() const {
  // A turned camera sees a slanted rectangle, so all four corners are needed for the upright one
  // around it. The infinities let the first corner set both bounds.
  Vec2 mn{Mathf::Infinity, Mathf::Infinity}, mx{-Mathf::Infinity, -Mathf::Infinity};
  for (Vec2 v : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
    Vec3 w = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    mn = Vec2::Min(mn, w);
    mx = Vec2::Max(mx, w);
  }
  return Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Matrix4x4 proj = projectionMatrix();
  // Projects a point at the wanted distance just to learn its depth in clip coordinates; x and y
  // come from the viewport, where 0.25 becomes -0.5.
  Vec3 eye = proj.MultiplyPoint({0, 0, -viewport.z});
  Vec3 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, eye.z};
  return (proj * worldToCameraMatrix()).inverse().MultiplyPoint(ndc);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 eye = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vec3 ndc = projectionMatrix().MultiplyPoint(eye);
  // Eye space has negative z ahead of the camera, so the sign is turned to give a distance.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  Rect r = pixelRect();
  // The lower limit of 1 avoids dividing by zero when the rectangle is empty.
  return {(screen.x - r.x) / std::max(r.width, 1.0f), (screen.y - r.y) / std::max(r.height, 1.0f), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  // The ray starts on the near plane and not at the camera's position, since in an orthographic
  // view each pixel has its own starting point.
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, farClipPlane});
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

void Camera::Render() { RenderPipeline::RenderCamera(*this); }

}  // namespace engine
