#pragma once
#include <memory>

#include "engine/base/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "game/photo/PhotoModeStylizeSettings.h"
#include "game/photo/PhotoModeTierProfile.h"

namespace game {

class PhotoModeConfigSO;
class PhotoModeReviewPass;

// The rendering set-up of one photo-mode visit: a capture camera draws the world into
// its own target (shown full-screen through the viewfinder material, read by the
// accumulator, and in review holding the graded photo), a second empty camera keeps the
// screen black behind the interface, and the rig carries the jittered projection and the
// stylise values.
class PhotoModeRig {
 public:
  // Throws std::invalid_argument naming "config", or std::runtime_error when there is no
  // camera to start from or the preview target cannot be made.
  PhotoModeRig(engine::GameObject* host, engine::Camera* gameplayCamera, const PhotoModeConfigSO* config,
               const PhotoModeTierProfile* tier, engine::Vec2Int photoSize, std::shared_ptr<engine::Shader> displayShader,
               std::shared_ptr<engine::Shader> viewfinderShader);
  ~PhotoModeRig();
  PhotoModeRig(const PhotoModeRig&) = delete;
  PhotoModeRig& operator=(const PhotoModeRig&) = delete;

  bool MirrorGameplayCamera = true;

  engine::Camera* Camera() const { return _captureCamera.get(); }
  engine::Transform* CameraTransform() const { return Camera() ? Camera()->transform() : nullptr; }
  engine::Material* DisplayMaterial() const { return _displayMaterial.get(); }
  engine::Material* ViewfinderMaterial() const { return _viewfinderMaterial.get(); }
  const std::shared_ptr<engine::Material>& SharedViewfinderMaterial() const { return _viewfinderMaterial; }
  const std::shared_ptr<engine::RenderTexture>& CaptureTarget() const { return _captureTarget; }
  engine::Vec2Int CaptureSize() const;
  engine::Vec2Int PreviewSize() const { return _previewSize; }
  float BaseOrthographicSize() const { return _baseOrthographicSize; }
  int VolumeLayerMask() const { return _volumeLayerMask; }
  float OrthographicSize() const;
  void SetOrthographicSize(float size);
  float Zoom() const;
  bool ReviewIsolated() const { return _reviewIsolated; }
  PhotoAntialiasingMode Antialiasing() const { return _antialiasing; }

  bool SetPhotoSize(engine::Vec2Int size);
  bool ResizeCaptureTarget(engine::Vec2Int size, const char* name);
  void TakeOverFromGameplayCamera();
  void ReturnToGameplayCamera();
  void SyncGameplayCameraPose();
  void SetReviewIsolation(bool isolated);
  void BeginJitteredExposure();
  void SetSampleJitter(int sampleIndex);
  void EndJitteredExposure();
  void SetAntialiasing(PhotoAntialiasingMode mode, PhotoAntialiasingQuality quality);
  void RenderFrame();
  void DrawExposure(std::shared_ptr<engine::Texture> exposure, float multiplier);
  void SetStylizeSettings(PhotoModeStylizeSettings settings) { settings.ApplyTo(_viewfinderMaterial.get()); }
  void SetStylizeFocus(engine::Vec2 sourceUv);
  void Dispose();

 private:
  static std::shared_ptr<engine::RenderTexture> CreateCaptureTarget(engine::Vec2Int size, const char* name);
  void BuildCaptureCamera(engine::GameObject* host);
  void BuildScreenClearCamera(engine::GameObject* host);

  const PhotoModeConfigSO* _config;
  PhotoModeTierProfile _tier;
  engine::Ref<engine::Camera> _gameplayCamera;
  engine::Ref<engine::Camera> _captureCamera;
  engine::Ref<engine::Camera> _screenClearCamera;
  std::shared_ptr<engine::RenderTexture> _captureTarget;
  std::shared_ptr<engine::Material> _displayMaterial, _viewfinderMaterial;
  std::shared_ptr<PhotoModeReviewPass> _reviewPass;
  bool _tookOver = false;
  bool _gameplayCameraWasEnabled = true;
  engine::Vec3 _gameplayCameraPosition;
  engine::Quaternion _gameplayCameraRotation;
  float _gameplayCameraOrthographicSize = 5.0f;
  int _displayLayer = 0;
  int _framingCullingMask = -1;
  engine::CameraClearFlags _framingClearFlags = engine::CameraClearFlags::SolidColor;
  engine::Color _framingBackground;
  bool _reviewIsolated = false;
  bool _jitterActive = false;
  engine::Matrix4x4 _baseProjection;
  int _volumeLayerMask = -1;
  PhotoAntialiasingMode _antialiasing = PhotoAntialiasingMode::None;
  PhotoAntialiasingQuality _antialiasingQuality = PhotoAntialiasingQuality::Medium;
  engine::Vec2Int _previewSize;
  float _baseOrthographicSize = 8.0f;
};

}  // namespace game
