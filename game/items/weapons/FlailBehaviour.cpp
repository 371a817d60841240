/*
 * Wires the flail's parts together in Awake: the joint becomes an upper limit on distance, and the
 * rope line receives that joint and its two end points.
 */
#include "game/items/weapons/FlailBehaviour.h"

#include "engine/object/GameObject.h"

namespace game {

void FlailBehaviour::Awake() {
  if (distanceJoint2D) {
    distanceJoint2D->SetAutoConfigureConnectedAnchor(false);
    distanceJoint2D->SetMaxDistanceOnly(true);
  }
  if (!ropeBehaviour) return;
  ropeBehaviour->distanceJoint = distanceJoint2D;
  ropeBehaviour->lineRendererPoints = {firstRopePoint, secondRopePoint};
}

}  // namespace game
