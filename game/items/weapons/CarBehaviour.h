/*
 * Holds the vehicle's settings and its running state side by side as public fields, with the
 * switching, sound and track steps kept private. The lists wheels, wheelsObjects and
 * visualRotators are matched by index, so reordering one means reordering the others.
 */
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class ComponentType;
}

namespace game {

// A motor vehicle: a body on wheel joints whose motors ramp up and down as the engine is
// switched, with the engine's sounds, a brake light, decorative rotators, and for tanks a
// track drawn around the wheels that scrolls with the hull.
class CarBehaviour : public engine::Behaviour {
 public:
  // These names must match the properties of the track material's shader.
  static constexpr const char* kTrackOffset = "_Offset";
  static constexpr const char* kTrackSpeed = "_Speed";
  static constexpr const char* kTrackRotating = "_IsRotating";

  std::vector<engine::Ref<engine::WheelJoint2D>> wheels;
  // Rebuilt by Awake from the joints, so entries set beforehand are dropped; null where a joint or
  // its body is missing.
  std::vector<engine::Ref<engine::GameObject>> wheelsObjects;
  std::vector<engine::Ref<engine::Collider2D>> visualComponents;
  std::vector<engine::Ref<engine::Transform>> visualRotators;
  std::vector<engine::Ref<engine::GameObject>> decorativeObjects;
  bool isTank = false;
  engine::Ref<engine::LineRenderer> lineRenderer;
  // Divides the hull's horizontal velocity to get the track's scroll, so it must not be zero;
  // larger values scroll more slowly.
  float tankTrackDivider = 500;
  // The two end wheels of the track; AddWheelPoints wraps the line around their outer sides, while
  // other wheels get two points underneath.
  engine::Ref<engine::Collider2D> leftUpperWheel;
  engine::Ref<engine::Collider2D> rightUpperWheel;
  // Grows with the distance driven and is never reset here, so the track doesn't jump when the
  // engine is switched.
  engine::Vec2 _AccumulatedOffset;
  engine::Ref<engine::Rigidbody2D> rb;
  float tankTrackSpeed = 2;
  float trackAccelerationTime = 3;
  int32_t wheelSpeed = 500;
  // Speed gained per second for each jointed wheel, not for the car as a whole.
  float acceleration = 15;
  float visualRotatorSpeed = 100;
  engine::Ref<engine::GameObject> brakeLight;
  // Shared by all wheels and kept without the facing sign, which is applied when a motor is
  // written.
  float currentSpeed = 0;
  engine::AudioClip::Ptr startSound, workSound, stopSound;
  bool useUpgradedSound = false;
  // Seconds the engine idles after an upgraded switch-off before it dies.
  float timeToTurnEngine = 10;
  // Played only when useUpgradedSound is set.
  engine::AudioClip::Ptr poweredEngineStop, idleLoop, idleRev;
  engine::Ref<engine::AudioSource> audioSource;
  bool isEnabled = false;
  bool isBroken = false;
  bool isPoweredEngineLoop = false;
  // The one pending idle stage, either StartIdle or ShutDownIdle.
  engine::TweenHandle stopEngineCall;
  bool isAcceleration = false;
  bool isBraking = false;
  engine::Ref<engine::Transform> _transform;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnJointBreak2D(engine::Joint2D* joint) override;
  void OnDestroy() override;

  void Interact();
  void BreakEngine();
  void PlayWorkSound();
  void ReconnectWheels();
  void DisableDecorativeObjects();

 private:
  void IgnoreVisualCollisions();
  engine::Routine CheckJoints();
  void SwitchOff();
  void SwitchOn();
  void StartIdle();
  void ShutDownIdle();
  void PlayClipOnce(const engine::AudioClip::Ptr& clip);
  void SpinRotators();
  void Accelerate();
  void Brake();
  void DrawTrack();
  void AddWheelPoints(engine::WheelJoint2D* joint, std::vector<engine::Vec3>& points) const;
  engine::Routine RampTrack();
  engine::Material* TrackMaterial() const;
  float Side() const;
};

}  // namespace game
