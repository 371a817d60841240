#pragma once

#include "engine/object/Behaviour.h"
#include "engine/physics/DistanceJoint2D.h"
#include "game/items/weapons/RopeLine.h"

namespace game {

// A handle and a head tied by a rope: the head swings freely up to the rope's length.
class FlailBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> firstRopePoint, secondRopePoint;
  engine::Ref<RopeLine> ropeBehaviour;
  engine::Ref<engine::DistanceJoint2D> distanceJoint2D;

  void Awake() override;
};

}  // namespace game
