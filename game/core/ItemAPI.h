#pragma once

namespace engine {
class GameObject;
class PolygonCollider2D;
}  // namespace engine

namespace game {

// Gives an object a collider that follows its sprite: every collider on the object
// itself goes, and one polygon collider traced from the sprite's visible pixels comes.
class ItemAPI {
 public:
  static engine::PolygonCollider2D* GenerateCollision(engine::GameObject* target, bool immediate);
  // With a `multiplier` other than 1 the outline is scaled about the mean of its points;
  // a multiplier at or below 0 shrinks it to 0.0001.
  static engine::PolygonCollider2D* GenerateCollision(engine::GameObject* target, float multiplier, bool immediate);
  // The same with a coarser outline, which strays at most `tolerancePixels` from the
  // sprite's edge: for pictures whose round or slanted edges would otherwise become
  // dozens of small convex pieces, each of them paid for in every physics step.
  static engine::PolygonCollider2D* GenerateCoarseCollision(engine::GameObject* target, float tolerancePixels,
                                                            bool immediate);
  // Colliders on children are left alone. Without `immediate` each collider stops
  // colliding now and is destroyed at the end of the frame.
  static void ClearColliders(engine::GameObject* target, bool immediate);
  static engine::PolygonCollider2D* SetPolyCollision(engine::GameObject* target);

 private:
  static engine::PolygonCollider2D* ReplaceWithTraced(engine::GameObject* target, float tolerancePixels,
                                                      bool immediate);
};

}  // namespace game
