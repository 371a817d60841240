#include "game/items/devices/SnowParticleBehaviour.h"

namespace game {

void SnowParticleBehaviour::Awake() {
  if (snowParticle) startScale = snowParticle->shape.scale.x;
  if (cameraMovement) startCameraOrtho = cameraMovement->startOrtho;
  if (camera) lastCameraOrtho = camera->orthographicSize;
}

void SnowParticleBehaviour::Update() {
  if (!camera || !snowParticle || camera->orthographicSize == lastCameraOrtho) return;
  lastCameraOrtho = camera->orthographicSize;
  // A camera controller that never recorded its start size gives nothing to scale by.
  if (startCameraOrtho <= 0) return;
  float s = startScale * lastCameraOrtho / startCameraOrtho;
  if (s >= minimumScale) snowParticle->shape.scale = {s, 1, s};
}

}  // namespace game
