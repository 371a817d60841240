/*
 * Turns a beam cast into a rounded reading, a label and an output signal. FixedUpdate measures and
 * sends; LateUpdate then draws the line from the meter to _lastEndPoint, the point Measure passes
 * to the cast. Awake must run first, since it sets up the output and the two-point line.
 */
#include "game/items/devices/DistanceMeterBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "game/items/devices/BeamLine.h"
#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

void DistanceMeterBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &DistanceMeterBehaviour::Interact);
}

void DistanceMeterBehaviour::Awake() {
  _tr = transform();
  if (lineRenderer) {
    lineRenderer->useWorldSpace = true;
    lineRenderer->SetPositionCount(2);
  }
  _p0Prev = _p1Prev = beamline::Unset();
  output = OriginOutput(logicComponent.get(), kSocketScale);
  Show(isActivated);
}

void DistanceMeterBehaviour::Show(bool shown) {
  if (distanceText) distanceText->gameObject()->SetActive(shown);
  if (lineRenderer) lineRenderer->SetEnabled(shown);
}

void DistanceMeterBehaviour::Interact() {
  isActivated = !isActivated;
  Show(isActivated);
  if (!isActivated) return;
  // Forgets the last text, so the first reading after switching on is written to the label even if
  // it equals the one before.
  _lastShownText.clear();
  _p0Prev = _p1Prev = beamline::Unset();
}

float DistanceMeterBehaviour::Measure() {
  if (!rayPoint) return Range();
  float side = transform()->localScale().x < 0 ? -1.0f : 1.0f;
  engine::RaycastHit2D hit = beamline::Cast(rayPoint.get(), side, Range(), hitMask, _lastEndPoint);
  _hasHit = static_cast<bool>(hit);
  // A hit on the meter's own transform counts as a miss: the label shows tooFarText and the full
  // range is returned.
  if (hit && hit.transform != transform()) {
    float d = RoundHalfEven(hit.distance);
    ShowTextCached(WholeText(d) + " m");
    return d;
  }
  ShowTextCached(tooFarText);
  return Range();
}

void DistanceMeterBehaviour::FixedUpdate() {
  if (!isActivated) return;
  _fixedTickedThisFrame = true;
  SendNumber(output.get(), Measure());
}

void DistanceMeterBehaviour::ShowTextCached(const std::string& text) {
  if (text == _lastShownText) return;
  if (distanceText) distanceText->text = text;
  _lastShownText = text;
}

void DistanceMeterBehaviour::LateUpdate() {
  if (isActivated) {
    // Frames can outnumber physics steps. In a frame without one, the beam is cast again from
    // up-to-date transforms so the line keeps up, but the reading is not sent.
    if (!_fixedTickedThisFrame) {
      engine::Physics2D::SyncTransforms();
      Measure();
    }
    beamline::WritePoint(lineRenderer.get(), 0, _tr->position(), _p0Prev);
    beamline::WritePoint(lineRenderer.get(), 1, _lastEndPoint, _p1Prev);
  }
  _fixedTickedThisFrame = false;
}

}  // namespace game
