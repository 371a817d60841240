#pragma once
#include <array>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/render/LineRenderer.h"

namespace game {

// What the rope weapons set on the rope they fire or swing: the joint it hangs on, its two
// ends, its line and whether it draws the sagging curve. Rope (game/tools) derives from it
// and draws that curve.
class RopeLine : public engine::Behaviour {
 public:
  engine::Ref<engine::DistanceJoint2D> distanceJoint;
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::array<engine::Ref<engine::Transform>, 2> lineRendererPoints;
  bool isGenerateRope = true;
};

}  // namespace game
