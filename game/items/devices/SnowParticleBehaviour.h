#pragma once

#include "engine/object/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ViewCamera.h"

namespace game {

// Widens a snow effect as the camera zooms out, so the snow still fills the view.
class SnowParticleBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<ViewCamera> cameraMovement;
  engine::Ref<engine::ParticleSystem> snowParticle;
  float minimumScale = 15.0f;
  float startScale = 0.0f;
  float startCameraOrtho = 0.0f;
  float lastCameraOrtho = 0.0f;

  void Awake() override;
  void Update() override;
};

}  // namespace game
