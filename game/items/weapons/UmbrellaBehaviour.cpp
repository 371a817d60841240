#include "game/items/weapons/UmbrellaBehaviour.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

using engine::Vec2;

void UmbrellaBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &UmbrellaBehaviour::Interact);
  t.Op("SetIntensity", &UmbrellaBehaviour::SetIntensity);
  t.Op("SetEnabled", &UmbrellaBehaviour::SetEnabled);
}

void UmbrellaBehaviour::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  if (enabled()) ApplyOpenedParams();
  else ApplyClosedParams();
}

void UmbrellaBehaviour::Start() { _audioSource = GetComponent<engine::AudioSource>(); }

void UmbrellaBehaviour::ApplyOpenedParams() {
  _intensity = 1;
  if (!rb) return;
  rb->SetDrag(openedDrag);
  rb->SetAngularDrag(openedAngularDrag);
}

void UmbrellaBehaviour::ApplyClosedParams() {
  _intensity = 0;
  if (!rb) return;
  rb->SetDrag(closedDrag);
  rb->SetAngularDrag(closedAngularDrag);
}

void UmbrellaBehaviour::SetIntensity(float t) {
  _intensity = std::clamp(t, 0.0f, 1.0f);
  if (!rb) return;
  rb->SetDrag(closedDrag + _intensity * (openedDrag - closedDrag));
  rb->SetAngularDrag(closedAngularDrag + _intensity * (openedAngularDrag - closedAngularDrag));
}

void UmbrellaBehaviour::Interact() {
  isEnabled = !isEnabled;
  if (animator) animator->SetTrigger(isEnabled ? "Open" : "Close");
  if (isEnabled) ApplyOpenedParams();
  else ApplyClosedParams();
  MakeSound(isEnabled ? openSound : closeSound);
}

void UmbrellaBehaviour::MakeSound(const engine::AudioClip::Ptr& clip) {
  if (_audioSource && clip) _audioSource->PlayOneShot(clip);
}

// The fall is capped only when fully open. Blending toward the largest float in single
// precision would cancel to 0 at full intensity and stop every descent, so the blend is
// taken in double and full intensity gives the cap exactly.
float UmbrellaBehaviour::DescentLimit() const {
  float k = std::clamp(_intensity, 0.0f, 1.0f);
  if (k >= 1) return -maxDescentSpeed;
  double m = FLT_MAX;
  return static_cast<float>(-(m + (maxDescentSpeed - m) * k));
}

void UmbrellaBehaviour::FixedUpdate() {
  if (!isEnabled || !rb) return;
  v = rb->velocity();
  float k = _intensity;
  float speed = v.magnitude();
  dragForce = speed > 0.0001f ? v * (-speed * dragCoef * k) : Vec2{};
  rb->AddForce(dragForce);
  liftForce = v.y < 0 ? Vec2{0, -v.y * liftCoef * k} : Vec2{};
  rb->AddForce(liftForce);
  horizBrake = std::fabs(v.x) > 0.0001f ? Vec2{-v.x * lateralDamping * k, 0} : Vec2{};
  rb->AddForce(horizBrake);
  Vec2 up = transform()->up();
  float uprightness = up.x;  // z of (up x world up): turns a tilted canopy back upright
  rb->AddTorque(k * (stabilizeTorque * uprightness - rb->angularVelocity() * angularDamping));
  float limit = DescentLimit();
  Vec2 now = rb->velocity();
  if (now.y < limit) rb->SetVelocity({now.x, limit});
}

}  // namespace game
