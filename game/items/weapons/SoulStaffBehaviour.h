/*
 * Keeps the settings and running state of two effects that share one component, a beam and a pull.
 * The beam's progress is held in state, which starts at Idle, while its lengths, widths, direction
 * and recorded hits sit in plain fields beside it, so a change to one of them has to agree with
 * the current state. Update is the per-frame entry and OnCollisionEnter2D the one for knocks. The
 * pull and the beam have separate cooldown flags and durations, so one can be ready while the
 * other still waits.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/PhysicalBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// A magic staff: its beam grows along the staff, passing through soft things, and when it
// arrives strikes everything it crossed; a hard knock of the staff pulls every free body
// around toward it.
class SoulStaffBehaviour : public engine::Behaviour {
 public:
  enum class LaserState : int32_t { Idle = 0, Extending = 1, WaitingEndDelay = 2, Fading = 3 };
  // A hit waits here until the beam arrives. Its object may be destroyed in the meantime, so both
  // Refs need a test before use.
  struct PendingHit {
    engine::Vec2 point;
    engine::Ref<engine::Collider2D> col;
    engine::Ref<PhysicalBehaviour> pb;
  };

  float pullRadius = 25;
  float pullForce = 500;
  float collisionThreshold = 15;
  float cooldown = 1;
  engine::Ref<engine::ParticleSystem> pullParticle;
  engine::AudioClip::Ptr kickSound;
  bool isCooldown = false, isLaserCooldown = false;
  float maxDistance = 20;
  engine::Ref<engine::Transform> laserPoint;
  engine::Ref<engine::Transform> visualStartPoint;
  engine::Ref<engine::GameObject> explosionPrefab;
  float laserPushForce = 0;
  float recoilForce = 0;
  float laserCooldown = 1.5f;
  engine::AudioClip::Ptr laserSound, reloadSound;
  float shotAngleOffset = 0;
  // With these defaults, a beam that covers the full maxDistance of 20 in 0.15 seconds moves about
  // 133 units a second, more than 2 units per frame at 60 frames a second.
  float extendTime = 0.15f;
  float endTime = 0.25f;
  float endTimeDelay = 0.5f;
  engine::Vec2 originOffset;
  engine::Ref<engine::Animator> animator;
  std::string animationKey = "Shot";
  bool slice = false;
  bool pullThings = true;
  float lumbagoForce = 10;
  float lumbagoDistance = 10;
  float lumbagoDistanceWeakening = 1.5f;
  float lumbagoChance = 100;
  engine::Ref<engine::LineRenderer> lr;
  engine::Ref<engine::Rigidbody2D> rb;
  LaserState state = LaserState::Idle;
  float headLen = 0, targetLen = 0;
  float extendSpeed = 0, fadeSpeed = 0;
  engine::Vec3 shotOrigin, visualOrigin;
  engine::Vec2 shotDir;
  float baseStartWidth = 0, baseEndWidth = 0;
  float currentWidthT = 1;
  int32_t endDelayTweenId = -1;
  std::vector<PendingHit> pendingHits;
  int32_t pendingHitCount = 0;
  bool hitsApplied = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void Fire();
  void PullThings();
  void OnHitTarget(engine::Vec2 hitPoint, engine::Collider2D* col, PhysicalBehaviour* pb);
  void SliceAlongShot(engine::Vec2 hitPoint, PhysicalBehaviour* pb);
  // Success comes back as the result and the distance through exitDist, so check the result before
  // reading exitDist.
  bool TryGetExitDistance(engine::Collider2D* col, float entryDist, float& exitDist) const;
  void ScheduleEndDelay();
  void CancelEndDelay();
  void BeginFade();
  engine::Routine Cooldown();
  engine::Routine LaserCooldown();

 private:
  void Aim();
  void CollectHits();
  void StartBeam();
  void ApplyHits();
  void Draw();
  void HideLine();
  engine::TweenHandle endDelay_;
};

}  // namespace game
