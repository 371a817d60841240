#pragma once
#include <cmath>
#include <limits>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"

class b2Body;
class b2Joint;
class b2World;
struct b2JointDef;

namespace engine {

class Rigidbody2D;

// Base of every joint. It joins the body on its own object (added when missing) to the
// connected body, or to the world when no body was ever connected. The Box2D joint is
// made as soon as both bodies exist, and made again after a body comes back.
// A joint whose reaction passes breakForce or breakTorque after a step is destroyed,
// and the behaviours on its object hear OnJointBreak2D once.
class Joint2D : public Behaviour {
 public:
  Joint2D() = default;
  Joint2D(const Joint2D& other);
  Joint2D& operator=(const Joint2D& other);
  ~Joint2D() override;

  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return s_.connectedBody.get(); }
  // Null joins the joint to the world.
  void SetConnectedBody(Rigidbody2D* body);
  bool enableCollision() const { return s_.enableCollision; }
  void SetEnableCollision(bool value);
  float breakForce() const { return s_.breakForce; }
  void SetBreakForce(float force);
  float breakTorque() const { return s_.breakTorque; }
  void SetBreakTorque(float torque);
  // Whether any load can break it: an infinite force and torque never do.
  bool breakable() const { return !(std::isinf(s_.breakForce) && std::isinf(s_.breakTorque)); }
  // Tears the joint now as an overload would: the bodies come apart at once, and after the
  // next step the behaviours on its object hear OnJointBreak2D and the joint goes.
  void Break();

  // Over the last fixed step.
  Vec2 reactionForce() const;
  float reactionTorque() const;
  Vec2 GetReactionForce(float timeStep) const;
  float GetReactionTorque(float timeStep) const;

  // ---- engine internals ----
  b2Joint* joint() const { return joint_; }
  // Asks the cache for the Box2D joint the break check of this one reads.
  void PrefetchForCheck() const;
  bool pending() const { return pending_; }
  void TryCreate();
  bool CheckBreak(float invDt);
  void DestroyedByWorld();
  void ReportBreak();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Makes the Box2D joint between the own body and the other (connected or ground).
  virtual b2Joint* Create(b2World& world, b2Body* own, b2Body* other) = 0;
  // Called before Create, with both bodies in place (auto-configured values).
  virtual void Configure(b2Body* own, b2Body* other) {}
  // The world points Create would hand Box2D; a joint is only made when they are finite.
  virtual bool AnchorsFinite() const { return true; }
  // Structure changed: make the joint again.
  void Rebuild();
  void FillCommon(b2JointDef& def, b2Body* a, b2Body* b) const;
  bool Finite(float v, const char* what) const;
  bool Finite(Vec2 v, const char* what) const;
  bool NonNegative(float v, const char* what) const;

 private:
  struct Settings {
    Ref<Rigidbody2D> connectedBody;
    bool connected = false;  // a body was set: a lost body does not mean the world
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
  };
  void DestroyJoint();

  Settings s_;
  b2Joint* joint_ = nullptr;
  bool pending_ = false;
  void MarkPending();  // tells the world, which tries pending joints only when told
  bool broken_ = false;
};

}  // namespace engine
