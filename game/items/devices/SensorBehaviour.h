#pragma once
#include "engine/base/Event.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/SignalSource.h"

namespace game {

// A laser sensor: while on, its beam looks for bodies; each time the beam comes to rest
// on a different body the sensor's variant judges it and switches the signal, and the
// signal goes off when the beam finds nothing.
class SensorBehaviour : public engine::Behaviour {
 public:
  using OnNewTargetReceived = engine::BoundEvent;

  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::Transform> rayPoint;
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<SignalSource> signalSource;
  engine::Ref<engine::Transform> previousHit;
  OnNewTargetReceived onNewTarget;
  bool isReceivedTarget = false;
  bool isCooldown = false;
  bool isActivated = false;
  engine::Vec3 _p0Prev;
  engine::Vec3 _p1Prev;
  engine::Vec3 _lastEndPoint;
  bool _hasHit = false;
  bool _fixedTickedThisFrame = false;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void Interact();
  void CallSignal();
  void BreakSignal();
  void OnNewTarget() { onNewTarget.Invoke(); }

 private:
  engine::Transform* Cast();
  void Show(bool shown);
};

}  // namespace game
