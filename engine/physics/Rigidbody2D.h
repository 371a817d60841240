#pragma once
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Component.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/ListenerCache.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsMaterial2D;
class Transform;

// A simulated body. Colliders on its object and on children without a body of their own
// attach to it. Its object's transform is written from the simulation after every step;
// writing the transform moves the body at once. Angles are in degrees.
class Rigidbody2D : public Component {
 public:
  static constexpr const char* kTypeName = "Rigidbody2D";
  Rigidbody2D();
  Rigidbody2D(const Rigidbody2D& other);
  Rigidbody2D& operator=(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return s_.bodyType; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return s_.bodyType == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  bool simulated() const { return s_.simulated; }
  void SetSimulated(bool value);

  // Mass is the set value unless useAutoMass, where it follows the colliders' density
  // and area. Inertia and centre of mass come from the colliders' shapes either way.
  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return s_.useAutoMass; }
  void SetUseAutoMass(bool value);
  float inertia() const;
  void SetInertia(float inertia);  // 0 returns to the value the shapes give
  Vec2 centerOfMass() const;       // in the body's local space
  Vec2 worldCenterOfMass() const;

  float gravityScale() const { return s_.gravityScale; }
  void SetGravityScale(float scale);
  float drag() const { return s_.drag; }
  void SetDrag(float drag);
  float angularDrag() const { return s_.angularDrag; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return s_.freezeRotation; }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode2D collisionDetectionMode() const { return s_.detection; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  // Continuous detection while the body is at least `speed` fast, and back to discrete once
  // it has not been for `returnDelay` seconds of game time: decided once a frame, after the
  // frame's fixed steps, on the velocity as it is then. Stopping leaves the mode as it is;
  // starting again goes on from where it stopped. The switch goes by what it last did itself,
  // so a mode set by hand meanwhile stays until the switch next changes it.
  void SwitchContinuousWhileFast(float speed, float returnDelay);
  void StopSwitchingDetection();
  bool switchesDetection() const { return fast_.on; }
  bool switchedToContinuous() const { return fast_.continuous; }
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial() const { return s_.material; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  // Position and rotation of the body; a set teleports it (and its transform).
  // The rotation is not wrapped: a body that turned twice reads 720.
  Vec2 position() const;
  void SetPosition(Vec2 p);
  float rotation() const;
  void SetRotation(float degrees);
  // Moves through velocity during the next step, so contacts on the way are solved.
  // Box2D caps travel at 2 units per step; a farther target is reached over more steps
  // only if the move is repeated.
  void MovePosition(Vec2 p);
  void MoveRotation(float degrees);

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  Vec2 GetPointVelocity(Vec2 worldPoint) const;
  Vec2 GetRelativePointVelocity(Vec2 localPoint) const;
  Vec2 GetPoint(Vec2 worldPoint) const;          // world to body-local
  Vec2 GetRelativePoint(Vec2 localPoint) const;  // body-local to world

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();

  // Colliders attached to this body.
  const std::vector<Collider2D*>& attachedColliders() const { return attached_; }
  int attachedColliderCount() const { return static_cast<int>(attached_.size()); }
  // Touching contacts of every attached collider.
  int GetContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const;
  int GetContacts(std::vector<ContactPoint2D>& out) const;
  int GetContacts(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const;
  bool IsTouching(const Collider2D* other) const;
  Vec2 ClosestPoint(Vec2 point) const;

  // ---- engine internals ----
  b2Body* body() const { return body_; }
  // Ask the cache for what the step's write-back of this one reads: its own fields first,
  // then (once those are in) the body and the transform they point to, with the body's
  // velocity when the write-back reads it (see watchesForSpeed).
  void PrefetchSelf() const;
  void PrefetchPose(float speedBoundSq) const;
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  void ApplyMass();
  void PullTransform();   // body pose from the transform
  void PushTransform();   // transform from the body pose, when it moved
  void BeforeStep(float dt);
  void AfterStep();
  // The write-back after a step lists a switched body that may now be fast (see
  // SwitchContinuousWhileFast); the frame's check then looks at only those listed, those
  // sped up by hand and those it switched to continuous. No body leaves a step faster than
  // `speedBoundSq` allows (squared), so one that must be faster to switch is not read.
  bool watchesForSpeed(float speedBoundSq) const { return watchesForSpeed() && fast_.speedSq <= speedBoundSq; }
  bool watchesForSpeed() const { return fast_.on && !fast_.continuous && !fast_.listed; }
  void ListIfFast();
  // The frame's check of one listed or switched body, at game time `now`.
  void CheckSpeed(float now);
  void Unlist() { fast_.listed = false; }
  // Whether the body fell asleep since the last time this was asked (after each step).
  bool FellAsleep();
  // A move that this step's BeforeStep could not start goes back on the world's list.
  void KeepWaitingMove() {
    if ((move_.position || move_.rotation) && !move_.active) ListMove();
  }
  static float BodyAngleOf(const class Transform* t);
  ListenerCache& listeners() const { return listeners_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged(uint32_t changes) override;

 private:
  struct Settings {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;
    float mass = 1.0f;
    bool useAutoMass = false;
    float inertia = 0.0f;
    float gravityScale = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    CollisionDetectionMode2D detection = CollisionDetectionMode2D::Discrete;
    std::shared_ptr<PhysicsMaterial2D> material;
  };
  void CreateBody();
  void DestroyBody();
  void ApplySettings();
  void RebuildColliders();
  bool Finite(Vec2 v, const char* what) const;
  bool Finite(float v, const char* what) const;
  void ListDetection();  // keeps the world's list of continuous bodies
  void ListMove();       // puts the body once on the world's list of waiting moves
  void ListSpedUp();     // a velocity set by hand: the frame's check looks at it

  // What the step's write-back and move set-up read of every body come first: the walks
  // over a crowd's bodies fetch the first lines of each a few bodies ahead of its turn.
  b2Body* body_ = nullptr;
  Transform* pose_ = nullptr;  // its object's transform, kept beside the body for the write-back
  Vec2 lastPosition_;
  float lastAngle_ = 0.0f;  // radians
  bool slept_ = false;      // asleep when last asked
  struct SpeedSwitch {
    bool on = false;
    bool continuous = false;  // put in continuous detection by the switch
    bool listed = false;      // on the world's list of bodies that may be fast
    float speedSq = 0.0f;
    float returnDelay = 0.0f;
    float lastFastTime = 0.0f;
  } fast_;
  struct Move {
    bool position = false, rotation = false, active = false;
    Vec2 targetPosition;
    float targetAngle = 0.0f;  // radians
    Vec2 savedVelocity;
    float savedAngular = 0.0f;
  } move_;
  bool moveListed_ = false;  // in its list of waiting moves
  bool registered_ = false;  // in the world's list of bodies
  Settings s_;
  mutable ListenerCache listeners_;
  std::vector<Collider2D*> attached_;
};

}  // namespace engine
