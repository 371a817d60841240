/*
 * Casts a beam every fixed step and turns changes in what it hits into signal changes. FixedUpdate
 * decides: a new body raises onNewTarget, whose listeners can use CallSignal or BreakSignal, and
 * an empty beam breaks the signal. LateUpdate only draws, reusing the end point that the last cast
 * stored in _lastEndPoint.
 */
#include "game/items/devices/SensorBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics2D.h"
#include "game/items/devices/BeamLine.h"

namespace game {

void SensorBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &SensorBehaviour::Interact);
  t.Op("CallSignal", &SensorBehaviour::CallSignal);
  t.Op("BreakSignal", &SensorBehaviour::BreakSignal);
  t.Op("OnNewTarget", &SensorBehaviour::OnNewTarget);
}

void SensorBehaviour::Awake() {
  // Unset previous points mark that neither end of the line has been written yet.
  _p0Prev = _p1Prev = beamline::Unset();
  Show(isActivated);
}

void SensorBehaviour::OnEnable() {
  if (!lineRenderer) return;
  lineRenderer->useWorldSpace = true;
  lineRenderer->SetPositionCount(2);
}

void SensorBehaviour::Show(bool shown) {
  if (indicator) indicator->SetActive(shown);
  if (lineRenderer) lineRenderer->SetEnabled(shown);
}

void SensorBehaviour::Interact() {
  isActivated = !isActivated;
  Show(isActivated);
  if (!isActivated) BreakSignal();
}

// The body the beam rests on, or none.
engine::Transform* SensorBehaviour::Cast() {
  if (!rayPoint) return nullptr;
  // A host mirrored by a negative x scale casts its beam to the other side.
  float side = transform()->localScale().x < 0 ? -1.0f : 1.0f;
  float range = parameterBehaviour ? parameterBehaviour->_float : 0.0f;
  engine::RaycastHit2D hit = beamline::Cast(rayPoint.get(), side, range, engine::Physics2D::DefaultRaycastLayers,
                                            _lastEndPoint);
  _hasHit = hit && hit.transform;
  return _hasHit ? hit.transform : nullptr;
}

void SensorBehaviour::FixedUpdate() {
  if (!isActivated) return;
  _fixedTickedThisFrame = true;
  engine::Transform* body = Cast();
  // The step after a change casts but judges nothing, so the signal cannot change through this
  // method on two steps running.
  if (isCooldown) {
    isCooldown = false;
    return;
  }
  if (body) {
    // The same body is reported once while the beam stays on it. Losing it clears previousHit, so
    // its return counts as new.
    if (body == previousHit.get() || body == transform()) return;
    previousHit = body;
    OnNewTarget();
    isReceivedTarget = true;
    isCooldown = true;
    return;
  }
  if (isReceivedTarget || (signalSource && signalSource->isActivated)) {
    BreakSignal();
    previousHit = nullptr;
    isReceivedTarget = false;
    isCooldown = true;
  }
}

void SensorBehaviour::LateUpdate() {
  if (isActivated) {
    beamline::WritePoint(lineRenderer.get(), 0, transform()->position(), _p0Prev);
    // Frames can outnumber fixed steps. Without a step this frame the end point would lag behind
    // the moved sensor, so transforms are synced to physics and the beam is cast again, for
    // drawing alone.
    if (!_fixedTickedThisFrame) {
      engine::Physics2D::SyncTransforms();
      Cast();
    }
    beamline::WritePoint(lineRenderer.get(), 1, _lastEndPoint, _p1Prev);
  }
  _fixedTickedThisFrame = false;
}

void SensorBehaviour::CallSignal() {
  // TurnSignal(false) serves both here and in BreakSignal, so the isActivated check decides the
  // direction and makes repeated calls harmless.
  if (signalSource && !signalSource->isActivated) signalSource->TurnSignal(false);
}

void SensorBehaviour::BreakSignal() {
  if (signalSource && signalSource->isActivated) signalSource->TurnSignal(false);
}

}  // namespace game
