#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace game {

class PhotoBehaviour;

// A photo camera item: a hidden camera takes the picture in front of it, the picture is
// framed in white, the flash fires, and the photo slides out of the print slot and falls
// free showing it.
class PhotoCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> captureCamera;
  engine::Ref<engine::Transform> origin;
  engine::Ref<engine::GameObject> photoPrefab;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> printSlot;
  float printWay = 0.4f;
  float printTime = 1;
  engine::Ref<engine::GameObject> indicatorObject;
  engine::Ref<engine::Light2D> indicatorLight;
  engine::AudioClip::Ptr shotSound;
  engine::AudioClip::Ptr printSound;
  engine::Ref<engine::ParticleSystem> particle;
  int width = 512;
  int height = 768;
  float cooldown = 1.2f;
  float lastShotTime = -9999;
  bool busy = false;
  float basePhotoScale = 0.4f;
  bool useLossyScale = true;
  // Where the hidden camera looks, in the origin's right and up directions.
  engine::Vec2 offset{1.7f, 0.5f};
  float cameraZ = -10;
  float baseOrthoSize = 2;
  int border = 30;
  float brightness = 1;

  std::shared_ptr<engine::RenderTexture> rt;
  std::shared_ptr<engine::Texture2D> readTex;
  std::vector<engine::Color32> srcPixels;
  std::vector<engine::Color32> dstPixels;
  int dstW = 0;
  int dstH = 0;

  static void Reflect(engine::ComponentType& t);

  void Use();
  void SetFlash(bool on);
  // The picture in its white frame, as a new texture.
  std::shared_ptr<engine::Texture2D> BuildFinalTexture(const engine::Texture2D& src);
  engine::Routine ShootRoutine();
  engine::Routine PrintRoutine(engine::Ref<engine::GameObject> photo, engine::Ref<PhotoBehaviour> pb);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AimCaptureCamera();
  void Capture();
  void ApplyBrightness();
  engine::GameObject* MakePhoto();
};

}  // namespace game
