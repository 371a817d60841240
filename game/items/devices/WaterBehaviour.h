#pragma once
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "game/core/ISplashSound.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// A body of water: a trigger area whose top edge is its level. Objects in it are slowed,
// lifted and put out; fast falls near the surface splash and sound; the main part of a
// body loses oxygen and sinks. The body can rise at a steady speed.
class WaterBehaviour : public engine::Behaviour, public ISplashSound {
 public:
  // The strength of the world's downward pull that buoyancy works against.
  static constexpr float kGravity = 9.81f;
  static constexpr int32_t kMetalShockTime = 10;

  std::vector<engine::Ref<PhysicalBehaviour>> sumbergedObjects;
  float waterLevel = 0.0f;
  bool calculateWaterLevel = false;
  float depthBeforeSubmerged = 1.0f;
  float displacementAmount = 3.0f;
  float drag = 3.0f;
  float angularDrag = 3.0f;
  float maxWaterForce = 15.0f;
  // Infinity: no budget of splash effects.
  float maxParticles = std::numeric_limits<float>::infinity();
  int32_t activeWaterParticles = 0;
  float maxSplashRadius = 15.0f;
  float waterSplashRadiusDivider = 0.0f;
  engine::Ref<engine::Transform> waterSplash;
  engine::Ref<engine::GameObject> waterBubbles;
  float velocityToEffect = -0.45f;
  float heightDifferenceToEffect = 3.0f;
  std::vector<engine::AudioClip::Ptr> audioClips;
  float maxHeight = 320.0f;
  float scaleSpeed = 10.0f;
  engine::Coroutine scaleCoroutine;
  bool soundCooldown = false;

  WaterBehaviour() { sumbergedObjects.reserve(64); }

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void CalculateWaterLevel();
  void EnterWater(PhysicalBehaviour* pb, bool playFx);
  void ExitWater(PhysicalBehaviour* pb);
  void MakeSound(engine::Vec3 position) override;
  void TurnScaling();
  void StartScaling();
  void StopScaling();
  engine::Routine ScaleUp();
  engine::Routine SoundCooldown();
  engine::Routine ReleaseWaterParticle(float waitTime);

  bool Contains(const PhysicalBehaviour* pb) const;

 private:
  void Splash(PhysicalBehaviour* pb);
  void RemoveAt(size_t index);
};

}  // namespace game
