#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"

namespace game {

// A body drifting about in space: it turns toward a heading that changes every few
// seconds, bounces off the edges of its rectangle and spins.
class ChaoticSpaceBody : public engine::Behaviour {
 public:
  float speed = 2;
  float turnSpeed = 180;
  float changeDirMin = 1, changeDirMax = 3;
  float spinSpeed = 30;
  engine::Vec2 boundsMin{-30, -18}, boundsMax{30, 18};
  engine::Vec2 dir;
  float targetAngle = 0;
  float timer = 0;

  // Keeps edited values consistent: maxima not below minima, no negative speeds.
  void Validate();

  void Awake() override;
  void Update() override;

 private:
  void NewHeading();
};

}  // namespace game
