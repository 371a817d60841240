#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/HingeJoint2D.h"

namespace game {

class HumanoidBehaviour;
class PhysicalBehaviour;

// The muscle of one body part. So far the links to its body and its own part, knockouts
// with getting up, and breaking and mending its joint.
class LivingPart : public engine::Behaviour {
 public:
  // Get-up poses: lying face down or face up.
  static constexpr int32_t kGetUpFaceDownAnimationID = 5;
  static constexpr int32_t kGetUpFaceUpAnimationID = 6;

  engine::Ref<HumanoidBehaviour> humanBeh;
  // Balance strength per second.
  float force = 0.0f;
  // Divides `force`; 2 while the body gets up after a knockout.
  float forceDivider = 1.0f;
  // Getting up ends when the z angle of getRotationFrom is at least entry 0 or at most entry 1.
  std::array<float, 2> getUpAngles{0.0f, 0.0f};
  engine::Ref<engine::Transform> getRotationFrom;
  float rotationZ = 0.0f;
  bool isTryingGetUp = false;
  bool isKnockout = false;
  // Knockout length in whole seconds, from entry 0 up to but excluding entry 1.
  std::array<int32_t, 2> knockoutTime{5, 10};
  // Knocked out together with this part.
  std::vector<engine::Ref<LivingPart>> childParts;
  // Where the part joins its parent.
  engine::Ref<engine::Transform> partConnection;
  // The hinge on this part that holds it to its parent; none on the root.
  engine::Ref<engine::HingeJoint2D> connectedJoint;
  bool canBreak = false;
  engine::AudioClip::Ptr breakSound;
  engine::Ref<PhysicalBehaviour> po;
  engine::Ref<engine::AudioSource> audioSource;
  bool startCanBreakState = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  // Knocks the part and its children out for `time` seconds; the main part then gets up.
  engine::Routine Knockout(float time);
  void StartKnockout();
  void SetForceDivier(float forceDivider, bool setToChild);
  bool IsMainPart() const;

  // The joint dangles freely and the part dies.
  void BreakPart(bool playSound);
  void PlayBreakSound();
  // The joint holds again, unbreakable for a while.
  engine::Routine MendPart();

  // Paints the torn joint of a part that broke off; the wound comes with the joints.
  void PaintPartConnection() {}
};

}  // namespace game

#include "game/living/HumanoidBehaviour.h"
