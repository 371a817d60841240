/*
 * Interact flips the engine state, SwitchOn and SwitchOff set the ramp flags and choose the
 * sounds, and Update turns those flags into wheel motor speeds frame by frame. Accelerate and
 * Brake share currentSpeed, so switching halfway through a ramp carries on from the speed reached.
 * With upgraded sound a switch-off runs on through StartIdle and ShutDownIdle, chained by delayed
 * calls kept in stopEngineCall. Awake has to pair wheels with their objects before CheckJoints
 * compares the two lists. For tanks, the wheels also give the track its outline and the hull's
 * velocity scrolls it.
 */
#include "game/items/weapons/CarBehaviour.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "game/core/Utility.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

// SwitchOn passes "PlayWorkSound" to Invoke as a string, so a rename has to change both places.
void CarBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &CarBehaviour::Interact);
  t.Op("BreakEngine", &CarBehaviour::BreakEngine);
  t.Op("PlayWorkSound", &CarBehaviour::PlayWorkSound);
  t.Op("ReconnectWheels", &CarBehaviour::ReconnectWheels);
  t.Op("DisableDecorativeObjects", &CarBehaviour::DisableDecorativeObjects);
}

void CarBehaviour::Awake() {
  _transform = transform();
  wheelsObjects.clear();
  for (auto& joint : wheels) {
    engine::Rigidbody2D* body = joint ? joint->connectedBody() : nullptr;
    // A missing joint still adds a null entry, which keeps wheelsObjects[i] paired with wheels[i].
    wheelsObjects.push_back(body ? body->gameObject() : nullptr);
  }
  IgnoreVisualCollisions();
  if (auto* source = GetComponent<engine::AudioSource>()) {
    audioSource = source;
    source->loop = true;
  }
}

// Routines run once the car is live in the scene.
void CarBehaviour::Start() { StartCoroutine(CheckJoints()); }

// The inner loop starts at i + 1, so each pair is handled once: three parts give 0-1, 0-2 and 1-2,
// besides each part against the car's own collider.
void CarBehaviour::IgnoreVisualCollisions() {
  auto* own = GetComponent<engine::Collider2D>();
  for (size_t i = 0; i < visualComponents.size(); ++i) {
    if (!visualComponents[i]) continue;
    if (own) engine::Physics2D::IgnoreCollision(own, visualComponents[i].get(), true);
    for (size_t j = i + 1; j < visualComponents.size(); ++j)
      if (visualComponents[j])
        engine::Physics2D::IgnoreCollision(visualComponents[i].get(), visualComponents[j].get(), true);
  }
}

// A wheel whose joint is missing from the start rolls off on its own.
engine::Routine CarBehaviour::CheckJoints() {
  // The short real-time wait puts the check after Awake has filled wheelsObjects; a wheel is let
  // go if its joint has vanished since then.
  co_await engine::wait::SecondsRealtime(0.01);
  for (size_t i = 0; i < wheels.size() && i < wheelsObjects.size(); ++i)
    if (!wheels[i] && wheelsObjects[i]) wheelsObjects[i]->transform()->SetParent(nullptr, true);
}

// Both ramps multiply the motor speed by this, so they agree on which way the wheels turn for the
// hull's facing.
float CarBehaviour::Side() const { return static_cast<float>(Utility::GetObjectSide(transform())); }

// A broken car ignores the switch. isEnabled is flipped first because the later steps, RampTrack
// among them, read the new state.
void CarBehaviour::Interact() {
  if (isBroken) return;
  isEnabled = !isEnabled;
  if (isEnabled) SwitchOn();
  else SwitchOff();
  if (!isTank) return;
  if (engine::Material* track = TrackMaterial()) track->SetFloat(kTrackRotating, isEnabled ? 1.0f : 0.0f);
  StartCoroutine(RampTrack());
}

void CarBehaviour::PlayClipOnce(const engine::AudioClip::Ptr& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

// The ramp flags are set before the audio check, so a car with no audio source still brakes.
void CarBehaviour::SwitchOff() {
  isAcceleration = false;
  isBraking = true;
  if (!audioSource) return;
  if (!useUpgradedSound) {
    audioSource->clip = nullptr;
    audioSource->Stop();
    PlayClipOnce(stopSound);
    return;
  }
  // Drops a StartIdle or ShutDownIdle still pending from an earlier switch-off, which would
  // otherwise cut into this one.
  stopEngineCall.Kill();
  audioSource->clip = workSound;
  audioSource->Stop();
  PlayClipOnce(poweredEngineStop);
  // With no stop clip the delay is zero and the idle follows at once.
  float after = poweredEngineStop ? poweredEngineStop->length() : 0.0f;
  // The callback holds a Ref and tests it, since the car may be destroyed before the delay ends.
  engine::Ref<CarBehaviour> self = this;
  stopEngineCall = engine::Tweens::DelayedCall(after, [self] {
    if (self) self->StartIdle();
  });
}

// The engine idles for a while after an upgraded switch-off, then dies down.
void CarBehaviour::StartIdle() {
  // An engine switched on again in the meantime must not drop back to idle.
  if (!audioSource || isEnabled) return;
  audioSource->clip = idleLoop;
  audioSource->Play();
  // Tells SwitchOn to rev up from idle instead of cranking, and BreakEngine that there is a loop
  // to silence.
  isPoweredEngineLoop = true;
  engine::Ref<CarBehaviour> self = this;
  // The handle is free again because the call that led here has already fired, so one handle
  // covers both stages.
  stopEngineCall = engine::Tweens::DelayedCall(timeToTurnEngine, [self] {
    if (self) self->ShutDownIdle();
  });
}

// Does nothing if SwitchOn or BreakEngine has already ended the idle and cleared the flag.
void CarBehaviour::ShutDownIdle() {
  if (!isPoweredEngineLoop || !audioSource) return;
  audioSource->clip = nullptr;
  audioSource->Stop();
  PlayClipOnce(stopSound);
  isPoweredEngineLoop = false;
}

void CarBehaviour::SwitchOn() {
  isAcceleration = true;
  isBraking = false;
  if (!audioSource) return;
  engine::Ref<CarBehaviour> self = this;
  // The pending idle stage has to go before the new sounds start, or it could clear the clip under
  // a running engine.
  if (useUpgradedSound) stopEngineCall.Kill();
  // An engine still idling plays the rev clip and goes on to the work loop, skipping the start
  // clip.
  if (useUpgradedSound && isPoweredEngineLoop) {
    isPoweredEngineLoop = false;
    audioSource->clip = nullptr;
    audioSource->Stop();
    PlayClipOnce(idleRev);
    engine::Tweens::DelayedCall(idleRev ? idleRev->length() : 0.0f, [self] {
      if (self) self->PlayWorkSound();
    });
    return;
  }
  PlayClipOnce(startSound);
  Invoke("PlayWorkSound", startSound ? startSound->length() : 0.0f);
}

// Called after a clip's length has passed, so it checks again that the engine is still on. The
// loop flag set in Awake keeps the clip repeating.
void CarBehaviour::PlayWorkSound() {
  if (!isEnabled || !audioSource) return;
  audioSource->clip = workSound;
  audioSource->Play();
}

void CarBehaviour::BreakEngine() {
  // Switching off has to come before isBroken is set, because Interact returns at once on a broken
  // car.
  if (isEnabled) Interact();
  isBroken = true;
  if (isPoweredEngineLoop) {
    isPoweredEngineLoop = false;
    audioSource->clip = nullptr;
    audioSource->Stop();
    PlayClipOnce(stopSound);
  }
}

// Each wheel's joint is made again from the points it was mounted at, on the body and on the
// wheel, which a resize carries along with both. Measured again where a loaded wheel sits,
// below its mounting point, the suspension would sink a little at each call.
void CarBehaviour::ReconnectWheels() {
  for (size_t i = 0; i < wheels.size() && i < wheelsObjects.size(); ++i)
    if (wheels[i] && wheelsObjects[i]) wheels[i]->SetConnectedAnchor(wheels[i]->connectedAnchor());
}

void CarBehaviour::DisableDecorativeObjects() {
  for (auto& o : decorativeObjects)
    if (o) o->SetActive(false);
}

// Braking runs on after the engine is off, until Brake clears its own flag.
void CarBehaviour::Update() {
  if (isEnabled) {
    SpinRotators();
    if (isAcceleration) Accelerate();
  } else if (isBraking) {
    Brake();
  }
  if (isTank && lineRenderer) DrawTrack();
}

void CarBehaviour::SpinRotators() {
  float turn = -(visualRotatorSpeed * engine::Time::deltaTime());
  for (size_t i = 0; i < visualRotators.size(); ++i) {
    // A rotator is turned here only when no wheel joint exists at its index: with two jointed
    // wheels and three rotators, just the third one spins.
    bool wheelGone = i >= wheels.size() || !wheels[i];
    if (!wheelGone || !visualRotators[i]) continue;
    engine::Transform* t = visualRotators[i].get();
    t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(0, 0, turn));
  }
}

// One step per wheel, so more wheels ramp faster.
void CarBehaviour::Accelerate() {
  // With acceleration 15 and a 0.02 s frame the step is 0.3; two wheels add 0.6 per frame, so
  // reaching 500 takes about 17 seconds.
  float step = acceleration * engine::Time::deltaTime();
  for (auto& joint : wheels) {
    if (!joint) continue;
    currentSpeed = engine::Mathf::MoveTowards(currentSpeed, static_cast<float>(wheelSpeed), step);
    engine::JointMotor2D motor = joint->motor();
    motor.motorSpeed = -(currentSpeed * Side());
    joint->SetMotor(motor);
  }
  // Once the target is reached the motors keep their last speed and are not written again.
  if (currentSpeed >= static_cast<float>(wheelSpeed)) isAcceleration = false;
}

void CarBehaviour::Brake() {
  // Slows half as fast again as Accelerate speeds up: 0.45 per wheel where that adds 0.3.
  float step = 1.5f * acceleration * engine::Time::deltaTime();
  for (auto& joint : wheels) {
    if (!joint) continue;
    if (wheelSpeed < 0) wheelSpeed = -wheelSpeed;
    currentSpeed = engine::Mathf::MoveTowards(currentSpeed, 0.0f, step);
    engine::JointMotor2D motor = joint->motor();
    motor.motorSpeed = -(currentSpeed * Side());
    joint->SetMotor(motor);
    if (brakeLight) brakeLight->SetActive(true);
  }
  // Braking goes on over later frames until the shared speed is down to zero.
  if (currentSpeed > 0) return;
  if (brakeLight) {
    // The callback holds the light itself, so it needs nothing from the car half a second later.
    engine::Ref<engine::GameObject> light = brakeLight;
    engine::Tweens::DelayedCall(0.5f, [light] {
      if (light) light->SetActive(false);
    });
  }
  // Clearing the flag ends the braking, so the light's timer is started once per stop.
  isBraking = false;
}

// Null without a line renderer, so callers test the result before use.
engine::Material* CarBehaviour::TrackMaterial() const { return lineRenderer ? lineRenderer->material() : nullptr; }

void CarBehaviour::DrawTrack() {
  std::vector<Vec3> points;
  for (auto& joint : wheels)
    if (joint) AddWheelPoints(joint.get(), points);
  // Repeating the first point closes the loop. A single road wheel gives two points plus the
  // repeat, which is enough to draw; with no points the previous line stays.
  if (!points.empty()) points.push_back(points.front());
  if (points.size() > 2) lineRenderer->SetPositions(points);
  float vx = rb ? rb->velocity().x : 0.0f;
  // The offset adds up over time: at 10 units per second and a divider of 500, a 0.02 s frame adds
  // 0.0004.
  _AccumulatedOffset.x += vx / tankTrackDivider * engine::Time::deltaTime();
  if (engine::Material* track = TrackMaterial())
    track->SetVector(kTrackOffset, {_AccumulatedOffset.x, _AccumulatedOffset.y, 0, 0});
}

// Points are joined in the order of the wheels list. The left upper wheel is traced top to bottom
// and the right one bottom to top, so the outline runs cleanly when the list goes left upper, road
// wheels left to right, right upper.
void CarBehaviour::AddWheelPoints(engine::WheelJoint2D* joint, std::vector<Vec3>& points) const {
  engine::Rigidbody2D* body = joint->connectedBody();
  engine::GameObject* wheel = body ? body->gameObject() : nullptr;
  auto* collider = wheel ? wheel->GetComponent<engine::Collider2D>() : nullptr;
  if (!collider) {
    engine::Log::Warning(std::string("У объекта колеса ") + (wheel ? wheel->name : "?") + " нет коллайдера");
    return;
  }
  engine::Transform* hull = transform();
  // Offsets are applied in the hull's space and turned back to world space, so the track tilts
  // with the hull.
  Vec3 p = hull->InverseTransformPoint(wheel->transform()->position());
  Vec3 half = collider->bounds().extents;
  // For a half width of 0.5, d is 0.2: the outermost point at 2.5 d lies on the wheel's edge, and
  // the points above and below it sit 0.24 from the centre.
  float ex = half.x, ey = half.y, d = ex / 2.5f;
  auto add = [&](float x, float y) { points.push_back(hull->TransformPoint({x, y, 0})); };
  if (collider == leftUpperWheel.get()) {
    add(p.x - 1.2f * d, p.y + ey), add(p.x - 2.5f * d, p.y), add(p.x - 1.2f * d, p.y - ey);
  } else if (collider == rightUpperWheel.get()) {
    add(p.x + 1.2f * d, p.y - ey), add(p.x + 2.5f * d, p.y), add(p.x + 1.2f * d, p.y + ey);
  } else {
    add(p.x - d, p.y - ey + 0.05f), add(p.x + d, p.y - ey + 0.05f);
  }
}

engine::Routine CarBehaviour::RampTrack() {
  float target = isEnabled ? tankTrackSpeed : 0.0f;
  engine::Material* track = TrackMaterial();
  if (!track) co_return;
  track->SetFloat(kTrackSpeed, 0);
  float elapsed = 0;
  while (elapsed < trackAccelerationTime) {
    // The material is fetched again after each wait, since the renderer may be gone by then.
    if (!(track = TrackMaterial())) co_return;
    float s = track->GetFloat(kTrackSpeed);
    // Closes a growing share of the remaining gap: nothing on the first pass, half of it in one
    // frame midway through, so the speed nears the target well before the time is up.
    track->SetFloat(kTrackSpeed, s + (target - s) * engine::Mathf::Clamp01(elapsed / trackAccelerationTime));
    elapsed += engine::Time::unscaledDeltaTime();
    co_await engine::wait::NextFrame();
  }
  // Sets the exact target, also when trackAccelerationTime is zero and the loop never runs.
  if ((track = TrackMaterial())) track->SetFloat(kTrackSpeed, target);
}

// The wheel is unparented so that it no longer follows the car's transform.
void CarBehaviour::OnJointBreak2D(engine::Joint2D* joint) {
  if (engine::Rigidbody2D* body = joint ? joint->connectedBody() : nullptr) body->transform()->SetParent(nullptr, true);
}

void CarBehaviour::OnDestroy() {
  for (auto& c : visualComponents)
    if (c) engine::Object::Destroy(c->gameObject());
}

}  // namespace game
