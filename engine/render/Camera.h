#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct Ray {
  Vec3 origin;
  Vec3 direction;
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An orthographic view looking along +z from its transform. Screen points are in pixels
// from the bottom-left of the target; viewport points run 0..1 over the camera's rect;
// a point's z is its distance in front of the camera.
class Camera : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Camera";

  float orthographicSize = 5.0f;
  Color backgroundColor{0.1f, 0.12f, 0.16f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int cullingMask = -1;
  float depth = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};
  std::shared_ptr<RenderTexture> targetTexture;
  // Which set of passes draws this camera (see RenderPipeline), and whether its post
  // effects run.
  int rendererIndex = 0;
  bool postProcessing = false;

  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect > 0 ? std::optional<float>(aspect) : std::nullopt; }
  void ResetAspect() { aspect_.reset(); }
  int pixelWidth() const;
  int pixelHeight() const;
  Rect pixelRect() const;

  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& m) { projection_ = m; }
  void ResetProjectionMatrix() { projection_.reset(); }
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }
  // The world rectangle this camera sees, for culling.
  Rect worldViewRect() const;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;

  // Draws this camera now, into its target texture or the screen.
  void Render();

  // The first enabled camera tagged "MainCamera".
  static Camera* main();
  // Enabled cameras, lowest depth first.
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  std::optional<float> aspect_;
  std::optional<Matrix4x4> projection_;
};

}  // namespace engine
