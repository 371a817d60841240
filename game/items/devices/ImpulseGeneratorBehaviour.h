/*
 * Holds the settings and the state of a beam device that pushes its target. The public fields down
 * to cooldownTime are tuning and links; CurrentTarget and hit are refreshed each physics step and
 * read by PerformImpulse. The private fields serve casting, line drawing and the cooldown.
 */
#pragma once
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// Kicks the body its beam points at. The beam's reach is the number parameter; the kick's
// strength is the text parameter when it reads as a number.
class ImpulseGeneratorBehaviour : public engine::Behaviour {
 public:
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  // When unset, Awake falls back to the device's own transform.
  engine::Ref<engine::Transform> rayOrigin;
  // All bits are set by default, so every layer can be hit.
  int32_t hitMask = -1;
  bool hitTriggers = false;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::AudioClip::Ptr impulseSound;
  engine::Ref<engine::GameObject> impulseVFX;
  engine::Ref<engine::GameObject> indicators;
  // Used when the text parameter is absent or is not a number.
  float defaultImpulseForce = 300;
  // Also the time the indicators stay lit after a kick.
  float cooldownTime = 0.1f;

  engine::Ref<PhysicalBehaviour> CurrentTarget;
  engine::RaycastHit2D hit;

  static void Reflect(engine::ComponentType& t);

  void Interact() { PerformImpulse(); }
  void PerformImpulse();
  // Writes the beam's direction and end through its arguments; the returned hit has no collider on
  // a miss.
  engine::RaycastHit2D CastRay(engine::Vec2& direction, engine::Vec3& endPoint);
  void PerformVSFX(engine::Vec2 point);

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  float Force() const;
  bool IsOwn(const engine::Collider2D* c) const;

  engine::Ref<engine::Transform> _origin;
  engine::ContactFilter2D _filter;
  // Reused between casts to avoid allocating each time.
  std::vector<engine::RaycastHit2D> _hits;
  engine::Vec3 _p0Prev, _p1Prev;
  engine::Vec3 _endPoint;
  // Starting at zero lets the first use through.
  float _nextAvailableTime = 0;
};

}  // namespace game
