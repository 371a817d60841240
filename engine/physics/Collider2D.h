#pragma once
#include <memory>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/ListenerCache.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class FixtureShapes;
class PhysicsMaterial2D;
class Rigidbody2D;

// Base of every collider. It attaches to the nearest enabled Rigidbody2D on its object
// or up the hierarchy; without one it stands on a static body of its own (and
// attachedRigidbody is null). Its shapes follow the transform's scale and mirroring.
class Collider2D : public Behaviour {
 public:
  Collider2D();
  Collider2D(const Collider2D& other);
  Collider2D& operator=(const Collider2D& other);
  ~Collider2D() override;

  bool isTrigger() const { return s_.isTrigger; }
  void SetIsTrigger(bool trigger);
  Vec2 offset() const { return s_.offset; }
  void SetOffset(Vec2 offset);
  // Used by the body's mass only when it has useAutoMass.
  float density() const { return s_.density; }
  // The density its shapes weigh with in the body's mass: without useAutoMass they only
  // place the centre and spread the inertia, all alike.
  float massDensity() const;
  void SetDensity(float density);
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial() const { return s_.material; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  // The material in effect: the collider's, else its body's, else the default.
  float friction() const;
  float bounciness() const;

  Rigidbody2D* attachedRigidbody() const { return rb_; }
  // World-space box around the shapes; empty at the transform's position when the
  // collider has no shapes.
  Bounds bounds() const;
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }
  bool OverlapPoint(Vec2 point) const;
  // The point on the collider nearest to `point` (the point itself when inside).
  Vec2 ClosestPoint(Vec2 point) const;
  ColliderDistance2D Distance(const Collider2D* other) const;
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(int layerMask = -1) const;
  int GetContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const;
  int GetContacts(std::vector<ContactPoint2D>& out) const;
  int GetContacts(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const;
  int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const;

  // Rebuilds the shapes now (after a material's values changed, for instance).
  void Refresh();

  // ---- engine internals ----
  b2Body* body() const { return body_; }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  void AttachToBody();
  void DetachFromBody();
  void FixturesDestroyedWithBody();
  int cachedLayer() const { return layer_; }
  bool LayerChanged() const;
  void Refilter();
  // Settings copied onto this collider: rebuilds its shapes (once, before a step).
  void RebuildIfStale() {
    if (shapesStale_) ShapeChanged();
  }
  bool PassesFilter(const ContactFilter2D& filter) const;
  // GetContacts' points, added after what `out` holds.
  void AppendContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const;
  // GetContacts' colliders, added after what `out` holds unless it holds them already.
  void AppendContacts(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const;
  ListenerCache& listeners() const { return listeners_; }
  // The colliders this one ignores, by id. The contact filter asks for every new pair
  // the broadphase finds, a crowd's limbs overlapping each other included, so the list
  // sits on the collider the filter has just read. A copy of the collider is a new object
  // and ignores nothing.
  struct Ignores {
    std::vector<InstanceId> partners;
    bool listed = false;  // the world knows this collider has held a partner
    Ignores() = default;
    Ignores(const Ignores&) {}
    Ignores& operator=(const Ignores&) { return *this; }
  };
  const Ignores& ignores() const { return ignores_; }
  Ignores& ignores() { return ignores_; }
  // Follows the transform: moves its own static body, rebuilds when the shapes' map changed.
  void SyncTransform(uint32_t changes);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformChanged(uint32_t changes) override;
  // Adds the collider's shapes in its own local space.
  virtual void BuildShapes(FixtureShapes& out) const = 0;
  // Shape settings changed: rebuild when attached.
  void ShapeChanged();
  bool Finite(Vec2 v, const char* what) const;
  bool Finite(float v, const char* what) const;

 private:
  struct Settings {
    bool isTrigger = false;
    Vec2 offset;
    float density = 1.0f;
    std::shared_ptr<PhysicsMaterial2D> material;
  };
  Rigidbody2D* FindBody() const;
  Affine2 ToBodyMap() const;
  void CreateFixtures();
  void DestroyFixtures();
  void WakeOverlapping();
  bool BeingDeactivated() const;

  Settings s_;
  b2Body* body_ = nullptr;
  bool ownBody_ = false;
  Rigidbody2D* rb_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Affine2 toBody_;
  int layer_ = 0;
  bool warnedDropped_ = false;
  bool shapesStale_ = false;
  mutable ListenerCache listeners_;
  Ignores ignores_;
};

}  // namespace engine
