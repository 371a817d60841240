/*
 * Shows either the filmed picture or the background, from one flag, and ends the camera with the
 * monitor.
 */
#include "game/items/devices/CameraMonitorBehaviour.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void CameraMonitorBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &CameraMonitorBehaviour::Interact); }

// Matches the flag, which starts as true: picture on, background off.
void CameraMonitorBehaviour::Awake() {
  if (background) background->SetActive(false);
}

void CameraMonitorBehaviour::Interact() {
  isActivated = !isActivated;
  if (indicator) indicator->SetActive(isActivated);
  if (renderImage) renderImage->SetActive(isActivated);
  if (background) background->SetActive(!isActivated);
}

// Being switched off is enough: the camera object is destroyed for good.
void CameraMonitorBehaviour::OnDisable() {
  if (cameraIndicator) cameraIndicator->SetActive(false);
  if (cameraBehaviour) cameraBehaviour->SetEnabled(false);
  if (camera) engine::Object::Destroy(camera.get());
}

}  // namespace game
