#pragma once
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"


namespace game {

// A wing: lift, drag, a self-aligning pitch torque and pitch damping from its own airflow
// every physics step, and a fuel tank that bursts on a hard hit.
class WingBehavior : public engine::Behaviour {
 public:
  float chordLength = 4;
  float span = 1;
  engine::Ref<engine::Transform> liftPoint;
  float airDensity = 1;
  float liftCoefficient = 1.2f;
  float baseDrag = 0.02f;
  float stallDrag = 1.2f;
  float maxAeroSpeed = 60;
  float alignStrength = 0.6f;
  float alignRange = 25;  // degrees of error at half saturation
  float pitchDamping = 0.3f;
  float spinFlow = 0.5f;
  float maxSpinChange = 720;  // degrees per second, per second
  float autoLevel = 1;
  float trimAngle = 6;
  float maxAttackAngle = 30;
  float levelHold = 0.05f;
  engine::Ref<engine::ParticleSystem> fireEffect;
  engine::Ref<engine::GameObject> explosionPrefab;
  float ruptureImpulse = 30;
  engine::Ref<engine::Rigidbody2D> rb;
  bool isRuptured = false;

  // The last step's angle of attack in degrees, for tests and the inspector.
  float lastAttackAngle = 0;

  void TriggerFuelTankRupture();

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  float Trim(float s, engine::Vec2 d) const;
};

}  // namespace game
