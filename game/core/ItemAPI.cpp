/*
 * Replaces an object's colliders with one polygon collider. The generating calls share one path:
 * clear the old colliders, add the new one, trace the sprite into its paths and, for a multiplier
 * other than 1, scale the points. SetPolyCollision stops after adding the collider and traces
 * nothing.
 */
#include "game/core/ItemAPI.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/SpriteOutline.h"

namespace game {

namespace {
// The tolerance is a millionth of the multiplier, or of 1 if that is larger: 1.0000005 counts as
// one and skips the scaling, 1.00001 does not.
bool IsOne(float multiplier) {
  float tolerance = std::max(1e-6f * std::max(std::fabs(multiplier), 1.0f), 8.0f * FLT_MIN);
  return std::fabs(multiplier - 1.0f) <= tolerance;
}

// The sprite's outline as the collider's paths; without a sprite the collider keeps the
// shape it was made with.
void TraceSprite(engine::GameObject& target, engine::PolygonCollider2D& collider, float tolerance) {
  auto* renderer = target.GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderer->sprite) return;
  auto paths = SpriteOutline::Trace(*renderer->sprite, tolerance);
  collider.SetPathCount(0);
  // Writing at the current path count appends, which is why the count is cleared first. A sprite
  // that traces to no paths leaves the collider with none.
  for (size_t i = 0; i < paths.size(); ++i) collider.SetPath(collider.pathCount(), paths[i]);
}

// All paths share one centre, the mean of their points, so separate pieces and holes keep their
// arrangement. Points at x 0 and 4 have their centre at 2, and a multiplier of 0.5 moves them to 1
// and 3.
void ScaleAboutMean(engine::PolygonCollider2D& collider, float multiplier) {
  engine::Vec2 sum;
  int count = 0;
  for (int i = 0; i < collider.pathCount(); ++i)
    for (engine::Vec2 p : collider.GetPath(i)) sum += p, ++count;
  engine::Vec2 centre = count ? sum / float(count) : engine::Vec2{};
  float factor = multiplier <= 0.0f ? 0.0001f : multiplier;
  for (int i = 0; i < collider.pathCount(); ++i) {
    std::vector<engine::Vec2> path = collider.GetPath(i);
    for (engine::Vec2& p : path) p = centre + (p - centre) * factor;
    collider.SetPath(i, path);
  }
}
}  // namespace

engine::PolygonCollider2D* ItemAPI::GenerateCollision(engine::GameObject* target, bool immediate) {
  return GenerateCollision(target, 1.0f, immediate);
}

engine::PolygonCollider2D* ItemAPI::GenerateCollision(engine::GameObject* target, float multiplier, bool immediate) {
  auto* collider = ReplaceWithTraced(target, SpriteOutline::kTolerance, immediate);
  // Without a sprite the scaling still runs, on the shape the collider was made with.
  if (collider && !IsOne(multiplier)) ScaleAboutMean(*collider, multiplier);
  return collider;
}

engine::PolygonCollider2D* ItemAPI::GenerateCoarseCollision(engine::GameObject* target, float tolerancePixels,
                                                            bool immediate) {
  return ReplaceWithTraced(target, tolerancePixels, immediate);
}

// The object's colliders give way to one polygon collider traced from its sprite.
engine::PolygonCollider2D* ItemAPI::ReplaceWithTraced(engine::GameObject* target, float tolerancePixels,
                                                      bool immediate) {
  // An object already due for destruction gets no new collider, so callers must expect null.
  if (!target || target->IsDestroyRequested()) return nullptr;
  ClearColliders(target, immediate);
  auto* collider = target->AddComponent<engine::PolygonCollider2D>();
  if (collider) TraceSprite(*target, *collider, tolerancePixels);
  return collider;
}

void ItemAPI::ClearColliders(engine::GameObject* target, bool immediate) {
  if (!target) return;
  for (engine::Collider2D* c : target->GetComponents<engine::Collider2D>()) {
    if (immediate) {
      engine::Object::DestroyImmediate(c);
    } else {
      c->SetEnabled(false);
      engine::Object::Destroy(c);
    }
  }
}

// Clears in the deferred way, so the old colliders are disabled but not yet destroyed when this
// returns.
engine::PolygonCollider2D* ItemAPI::SetPolyCollision(engine::GameObject* target) {
  if (!target) return nullptr;
  ClearColliders(target, false);
  return target->AddComponent<engine::PolygonCollider2D>();
}

}  // namespace game
