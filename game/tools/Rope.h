#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "game/items/weapons/RopeLine.h"

namespace game {

// Draws a rope cable as a sagging curve between its two ends, the sag shrinking as the
// rope is pulled taut; at its start it can set up another component by name. A cable
// template's rope starts off: the cable switches it on once it has its ends.
class Rope : public RopeLine {
 public:
  int32_t verticesCount = 16;
  std::vector<engine::Vec3> verticesList;
  float parabolaDegree = 2.0f;
  float verticesMultiplier = 1.0f;
  engine::Ref<engine::Behaviour> additionalBehaviour;
  std::string additionalMethodName = "TryConnect";

  void Awake() override;
  void Start() override;
  void Update() override;

  void GenerateRope();
  // The curve through n + 1 points from a to b for a rope of `length`; the buffer is
  // reused.
  static void RopeCurve(engine::Vec3 a, engine::Vec3 b, float length, int n, float degree, float multiplier,
                        std::vector<engine::Vec3>& out);
};

}  // namespace game
