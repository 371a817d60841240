#pragma once
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenHandle.h"

namespace game {

// Moves a floating boss around the player's view: a loose follow of the camera, noise
// wander, side-to-side strafe, hops to random points of the view and arcing retreats,
// kept inside the camera's rectangle and never below its starting height, with a bob,
// tilt and breathing on top.
class HalloweenBossMotion : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float followWeight = 0.55f;
  float maxSpeed = 7;
  float accel = 22;
  float leashRadius = 6;
  float leashPull = 1.5f;
  float wanderRadiusX = 5, wanderRadiusY = 3;
  float wanderSpeed = 0.35f;
  float strafeAmplitude = 1.2f;
  float strafeSpeed = 0.8f;
  bool useHops = true;
  engine::Vec2 hopIntervalRange{2.5f, 5};
  float hopDuration = 0.6f;
  float hopPower = 0.7f;
  float retreatChance = 0.2f;
  engine::Vec2 retreatDistanceRange{10, 18};
  engine::Vec2 retreatDurationRange{0.8f, 1.6f};
  engine::Vec2 retreatCooldownRange{3, 6};
  float snapBackAfterRetreat = 0.6f;
  bool clampToCamera = true;
  float cameraInsetX = 1, cameraInsetY = 1;
  float clampSoftness = 0.35f;
  engine::Ref<engine::Transform> visuals;
  float hoverBobAmplitude = 0.35f, hoverBobSpeed = 0.8f;
  float hoverTiltZ = 6, hoverTiltSpeed = 0.9f;
  float breathingScale = 0.03f, breathingSpeed = 0.7f;

  // Running state.
  float startY = 0;
  engine::Vec3 vel;
  float nextRetreatAt = 0;
  bool retreating = false;
  engine::Vec3 retreatStart, retreatDir;
  float retreatDist = 0, retreatDur = 0, retreatT = 0;
  float nextHopAt = 0;
  bool hopping = false;
  engine::Vec3 hopStart, hopTarget;
  float hopT = 0;
  float seedX = 0, seedY = 0, seedStrafe = 0;
  engine::Vec3 visualsBaseLocalPos, visualsBaseLocalScale{1, 1, 1};
  float visualsBaseZ = 0;
  float baseZWorld = 0;
  engine::Vec3 hoverDeltaPrevWorld;
  float savedMaxSpeed = 0, savedAccel = 0;
  engine::TweenHandle pauseTween;
  engine::Ref<engine::Camera> cam;

  static void Reflect(engine::ComponentType& t);

  // Slows the boss to a stop over `fade` seconds; it then only hovers in place.
  void PauseMotion(float fade);
  // Brings back the speed saved by the last pause over `fade` seconds.
  void ResumeMotion(float fade);
  void SetTarget(engine::Transform* t) { target = t; }
  void ScheduleNextRetreat();
  void ScheduleNextHop();

  void OnEnable() override;
  void Start() override;
  void Update() override;

  // The camera's view rectangle less the insets.
  engine::Rect CameraRect(const engine::Camera& camera) const;

 private:
  engine::Camera* ActiveCamera();
  void SyncHoverPhase();
  void BeginRetreat(engine::Vec3 p, engine::Vec3 t);
  void BeginHop(engine::Vec3 p, engine::Vec3 t);
  engine::Vec3 Follow(engine::Vec3 p, engine::Vec3 t, float now, float dt);
  engine::Vec3 RetreatPoint(float now, float dt);
  engine::Vec3 ClampToCamera(engine::Vec3 w);
  void Hover(float now);
};

}  // namespace game
