#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// World settings, the layer collision matrix, per-pair ignores and the queries.
// One step (run after every FixedUpdate, length Time::fixedDeltaTime):
//   1. joints waiting for their bodies are created, colliders whose layer changed are
//      re-filtered, pending MovePosition/MoveRotation become velocities;
//   2. the world steps with the gravity and iteration counts below;
//   3. moved bodies write their poses to their transforms;
//   4. joints whose reaction exceeds their break force or torque are destroyed;
//   5. the step's events are delivered: trigger enters, stays and exits, then collision
//      enters, stays and exits, then joint breaks.
class Physics2D {
 public:
  static inline Vec2 gravity{0.0f, -9.81f};
  static inline int velocityIterations = 8;
  static inline int positionIterations = 3;
  static inline bool queriesHitTriggers = true;
  // A ray or cast that starts inside a collider hits it at distance 0.
  static inline bool queriesStartInColliders = true;

  static constexpr int32_t AllLayers = -1;
  // The most a body turns in one step, in degrees: the solver clamps faster spins.
  static constexpr float kMaxRotationPerStep = 90.0f;
  static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
  static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;

  // Gravity, iterations, query flags, the layer matrix and pair ignores back to defaults.
  static void ResetSettings();

  // ---- layers and pairs ----
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static int32_t GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int32_t mask);
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

  // Pushes every transform to its body (writes already do this as they happen).
  static void SyncTransforms();

  // ---- queries ----
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                              int32_t layerMask = DefaultRaycastLayers);
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter,
                              float distance = Mathf::Infinity);
  // Every hit, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                                              int32_t layerMask = DefaultRaycastLayers);
  static int Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                     float distance = Mathf::Infinity);
  // Fills at most results.size() hits, nearest first, and returns how many.
  static int RaycastNonAlloc(Vec2 origin, Vec2 direction, std::vector<RaycastHit2D>& results,
                             float distance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers);
  static RaycastHit2D Linecast(Vec2 start, Vec2 end, int32_t layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, int32_t layerMask = DefaultRaycastLayers);

  static Collider2D* OverlapPoint(Vec2 point, int32_t layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int32_t layerMask = DefaultRaycastLayers);
  static int OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
  static Collider2D* OverlapCircle(Vec2 point, float radius, int32_t layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int32_t layerMask = DefaultRaycastLayers);
  static int OverlapCircle(Vec2 point, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
  // A box of `size` centred on `point`, turned by `angle` degrees.
  static Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, int32_t layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle,
                                                int32_t layerMask = DefaultRaycastLayers);
  static int OverlapBox(Vec2 point, Vec2 size, float angle, const ContactFilter2D& filter,
                        std::vector<Collider2D*>& results);
  // Colliders overlapping any shape of `collider` (not itself, nor its body's others).
  static int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results);

  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = Mathf::Infinity,
                                 int32_t layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                 float distance = Mathf::Infinity,
                                                 int32_t layerMask = DefaultRaycastLayers);
  struct CircleCastQuery {
    Vec2 origin;
    float radius = 0.0f;
    Vec2 direction;
    float distance = Mathf::Infinity;
  };
  // Answers each cast as CircleCast would, hit for hit (a miss has no collider), looking
  // through the world once for all of them.
  static void CircleCasts(const std::vector<CircleCastQuery>& casts, int32_t layerMask,
                          std::vector<RaycastHit2D>& hits);

  static ColliderDistance2D Distance(const Collider2D* a, const Collider2D* b);
  static Vec2 ClosestPoint(Vec2 point, const Collider2D* collider);
  static Vec2 ClosestPoint(Vec2 point, const Rigidbody2D* body);
  static int GetContacts(const Collider2D* collider, const ContactFilter2D& filter, std::vector<ContactPoint2D>& out);
  static int GetContacts(const Collider2D* collider, const ContactFilter2D& filter, std::vector<Collider2D*>& out);
  static int GetContacts(const Rigidbody2D* body, const ContactFilter2D& filter, std::vector<ContactPoint2D>& out);
  static int GetContacts(const Rigidbody2D* body, const ContactFilter2D& filter, std::vector<Collider2D*>& out);
  static bool IsTouching(const Collider2D* a, const Collider2D* b);
};

}  // namespace engine
