/*
 * Redraws a line between two end points on each update, straight or as a sagging curve. Start
 * sizes the vertex buffer and may switch on and call another component; Update destroys the rope
 * once its first end is gone, and skips drawing while only the second is missing.
 */
#include "game/tools/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace game {

namespace {
constexpr float kSagExponent = 0.65f;
}  // namespace

void Rope::Awake() { lineRenderer = GetComponent<engine::LineRenderer>(); }

void Rope::Start() {
  verticesList.assign(static_cast<size_t>(std::max(verticesCount, 1)) + 1, engine::Vec3{});
  if (!additionalBehaviour) return;
  additionalBehaviour->SetEnabled(true);
  engine::ComponentRegistry::Call(*additionalBehaviour, additionalMethodName);
}

void Rope::Update() {
  engine::Transform* a = lineRendererPoints[0].get();
  engine::Transform* b = lineRendererPoints[1].get();
  if (!a) {
    Destroy(gameObject());
    return;
  }
  if (!lineRenderer || !b) return;
  if (isGenerateRope) {
    GenerateRope();
    return;
  }
  lineRenderer->SetPositionCount(2);
  lineRenderer->SetPosition(0, a->position());
  lineRenderer->SetPosition(1, b->position());
}

void Rope::GenerateRope() {
  float length = distanceJoint ? distanceJoint->distance() : 0.0f;
  int n = std::max(verticesCount, 1);
  RopeCurve(lineRendererPoints[0]->position(), lineRendererPoints[1]->position(), length, n, parabolaDegree,
            verticesMultiplier, verticesList);
  lineRenderer->SetPositions(verticesList);
}

// The sag is a hanging-chain curve, deepest in the middle. A rope pulled to its length
// or beyond (or of no length) has no slack and is drawn straight.
void Rope::RopeCurve(engine::Vec3 a, engine::Vec3 b, float length, int n, float degree, float multiplier,
                     std::vector<engine::Vec3>& out) {
  out.resize(static_cast<size_t>(n) + 1);
  float slack = 0.0f;
  if (length > 0.0f) {
    // For length 5 and ends 3 apart this is 1 - 9 / 25 = 0.64; raised to 0.65 it is about 0.75,
    // and the sag about 1.87.
    float taut = 1.0f - (a - b).sqrMagnitude() / (length * length);
    if (taut > 0.0f) slack = std::pow(taut, kSagExponent);
  }
  float sag = length * slack * 0.5f;
  for (int i = 0; i < n; ++i) {
    float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
    engine::Vec3 p = a + (b - a) * t;
    if (sag > 0.0f) {
      // k runs from -multiplier at the first vertex to 0 halfway, where the term below is (1 + 1)
      // / 2 - 2 = -1 and the full sag applies.
      float k = (2.0f * static_cast<float>(i) / static_cast<float>(n)) * multiplier - multiplier;
      p.y += sag * ((std::pow(degree, k) + std::pow(degree, -k)) / 2.0f - 2.0f);
    }
    out[static_cast<size_t>(i)] = p;
  }
  // The last vertex is left out of the loop and set to b itself, so the line ends exactly there.
  out[static_cast<size_t>(n)] = b;
}

}  // namespace game
