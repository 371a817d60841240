/*
 * Holds the tuning and state of an item that opens and closes by Interact. While isEnabled is
 * true, FixedUpdate adds drag, lift and a righting torque scaled by _intensity, then caps the fall
 * through DescentLimit.
 */
#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"


namespace game {

// An umbrella: while open it brakes a fall, damps sideways motion and rights itself, at
// an intensity between closed (0) and fully open (1).
class UmbrellaBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;
  // A positive speed; DescentLimit negates it, so 2 caps the fall at a vertical velocity of -2 at
  // full intensity.
  float maxDescentSpeed = 2;
  float dragCoef = 0.9f;
  float liftCoef = 0.45f;
  float lateralDamping = 0.25f;
  float stabilizeTorque = 8;
  float angularDamping = 1.5f;
  // SetIntensity blends between the closed and opened values: with 0 and 0.5, an intensity of 0.5
  // gives a drag of 0.25.
  float closedDrag = 0;
  float closedAngularDrag = 0.05f;
  float openedDrag = 0.5f;
  float openedAngularDrag = 2;
  engine::AudioClip::Ptr openSound;
  engine::AudioClip::Ptr closeSound;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::AudioSource> _audioSource;
  bool isEnabled = false;  // open
  engine::Vec2 v, dragForce, liftForce, horizBrake;
  float _intensity = 1;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void SetIntensity(float t);
  void SetEnabled(bool state) { isEnabled = state; }
  void ApplyOpenedParams();
  void ApplyClosedParams();
  void MakeSound(const engine::AudioClip::Ptr& clip);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  float DescentLimit() const;
};

}  // namespace game
