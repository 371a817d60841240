#pragma once
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactCompactor.h"
#include "engine/physics/ContactGrouping.h"

namespace engine {

class Behaviour;
class Collider2D;
class GameObject;
class Joint2D;
class Rigidbody2D;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// The one Box2D world behind the physics components, with the contact filter and the
// listener that turns Box2D's callbacks into queued events. Box2D callbacks only record;
// every change to the world and every user callback happens outside b2World::Step.
class PhysicsWorld : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  // Created on first use; hooks itself into the fixed step once.
  static PhysicsWorld& Get();

  b2World& world() { return *world_; }
  b2Body* groundBody() { return ground_; }
  // Every body of the physics components is made here. A world that has held bodies and
  // holds none again (a scene left for another) is first replaced by a fresh one.
  b2Body* CreateBody(const b2BodyDef& def);
  bool locked() const { return world_->IsLocked(); }
  // True while bodies write their poses back to transforms after a step.
  bool writingTransforms() const { return writingTransforms_; }

  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddJoint(Joint2D* j);
  void RemoveJoint(Joint2D* j);
  const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
  // The next step's set-up looks only at what was reported to it here, instead of every
  // body, joint and collider each step.
  void NoteJointPending() { jointsPending_ = true; }
  void NoteBreakLimits() { breakableStale_ = true; }  // a joint became breakable or unbreakable
  void NoteColliderChanged() { collidersDirty_ = true; }
  void NoteMove(Rigidbody2D* rb);  // once per body: a MovePosition or MoveRotation waits for the next step
  void NoteDetection(Rigidbody2D* rb, bool continuous);
  // The bodies whose detection switches with their speed (Rigidbody2D::SwitchContinuousWhileFast)
  // that the frame's check looks at: those that may be fast, once each, and those switched.
  void NoteMaybeFast(Rigidbody2D* rb) { maybeFast_.push_back(rb); }
  void NoteSwitchedToContinuous(Rigidbody2D* rb) { switchedFast_.push_back(rb); }
  void ForgetSpeedSwitch(Rigidbody2D* rb);
  // A static body moved wakes nothing, and Box2D looks at its contacts with sleeping bodies
  // only once they wake, which a grouped list's pass may reach in another order: the list
  // goes back to the order made until it is grouped again.
  void NoteStaticMoved();
  // A body put to sleep by hand between steps (see ContactGrouping::GatherSleepers).
  void NoteFellAsleep(Rigidbody2D* rb);
  const std::vector<Collider2D*>& colliders() const { return colliders_; }

  // One step of length dt and the delivery of its events.
  void Step(float dt);
  // Whether a crowded world's contacts are kept proxy by proxy (see ContactGrouping). With
  // it off the world steps and reports exactly as with it on, only slower.
  bool groupContacts = true;

  // ---- filtering ----
  bool LayersCollide(int a, int b) const { return (layerMasks_[a] >> b) & 1u; }
  uint32_t layerMask(int layer) const { return layerMasks_[layer]; }
  void SetLayerMask(int layer, uint32_t mask);
  void SetIgnored(Collider2D* a, Collider2D* b, bool ignore);
  bool IsIgnored(const Collider2D* a, const Collider2D* b) const;
  void ForgetCollider(Collider2D* c);  // drops its ignore pairs
  void ResetSettings();

  // Adds the touching contact points between a and each of `others`, normals from a
  // towards the other: grouped by collider in the order given, each group in the order
  // of a's contact list.
  void GatherContacts(Collider2D* a, const std::vector<Collider2D*>& others, std::vector<ContactPoint2D>& out);

  // Joints broken in a step, reported with the other events.
  void QueueJointBreak(Joint2D* j);

  // Whether any behaviour (other than physics components) would hear events of c.
  static bool HasReceivers(Collider2D* c);
  // Whether such a behaviour overrides the stay callback of a trigger or collision pair.
  static bool HearsStay(Collider2D* c, bool trigger);

 private:
  PhysicsWorld();
  void MakeWorld();
  void RenewIfEmptied();
  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2ContactListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  // b2DestructionListener
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  void BeforeStep(float dt);
  void GatherSleepers();
  void CreatePendingJoints();
  void RefreshColliders();
  void StartMoves(float dt);
  bool AnyContinuousBody() const;
  void AfterStep(float dt);
  void BoundSpeed(float dt);
  void KeepContactsCompact();
  void WriteTransforms();
  void CollectEnters();
  void CheckJointBreaks(float dt);
  void Dispatch();
  void SwitchDetection();
  void RefilterAll();
  void RefilterPair(Collider2D* a, Collider2D* b);
  void ListIgnoring(const Collider2D* c);

  using PairKey = std::pair<InstanceId, InstanceId>;
  static PairKey KeyOf(const Collider2D* a, const Collider2D* b);

  struct PairKeyHash {
    size_t operator()(const PairKey& k) const noexcept { return std::hash<InstanceId>{}(k.first * 0x9e3779b97f4a7c15ull ^ k.second); }
  };
  // Colliders touching through `count` Box2D contacts. While a pair exists both
  // colliders have fixtures, so the raw pointers are alive.
  struct Pair {
    PairKey key;
    int count = 0;
    Collider2D* a = nullptr;  // the smaller id
    Collider2D* b = nullptr;
    bool trigger = false;
    bool enteredThisStep = false;
    // Whether a listener of either side overrides the stay callback, as of this clock
    // of component changes: a pile's pairs are not looked at again while no object
    // gains or loses a component that hears stays.
    bool hearsStay = false;
    uint64_t staysCheckedAt = ~uint64_t{0};
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    bool trigger;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> rbA, rbB;
    Vec2 relativeVelocity;  // b's velocity minus a's
    std::vector<ContactPoint2D> points;  // normals from a towards b
  };
  struct Impulse {
    float normal[b2_maxManifoldPoints] = {0, 0};
    float tangent[b2_maxManifoldPoints] = {0, 0};
    bool set = false;
  };

  // One begin or end Box2D reported in a step over a grouped contact list, kept until the
  // step is over and then taken in the order the contacts were made, as an ungrouped list
  // reports them. Bodies' velocities are read as Box2D reported it, before the solve.
  struct ContactNote {
    b2Contact* contact = nullptr;  // alive through the step for a begin; only a key for an end
    Collider2D* a = nullptr;       // as Box2D names them
    Collider2D* b = nullptr;
    bool begin = false;
    bool trigger = false;
    uint32_t age = 0;
    uint32_t reported = 0;  // its place among the step's notes
    Vec2 va, vb;
  };
  static bool NoteOf(b2Contact* contact, bool begin, ContactNote& note);
  // Return whether a collision enter was queued with the first impulses of this contact.
  bool Began(const ContactNote& n);
  void Ended(const ContactNote& n);
  void TakeNotes();

  using ContactsByPair = std::unordered_map<PairKey, std::vector<b2Contact*>, PairKeyHash>;
  // Adds the points of one Box2D contact when it joins `a` and `b` and touches.
  void AddPoints(b2Contact* c, Collider2D* a, Collider2D* b, std::vector<ContactPoint2D>& out);
  // Fills in the touching contacts of every pair listed in `wanted`.
  void FindTouching(ContactsByPair& wanted) const;
  void FindTouchingInWorld(ContactsByPair& wanted) const;
  static void AddIfPair(b2Contact* c, const PairKey& key, std::vector<b2Contact*>& found);
  void GatherFound(const ContactsByPair& found, Collider2D* a, Collider2D* b, std::vector<ContactPoint2D>& out);
  bool PairHearsStay(Pair& p);
  struct Gathered {
    size_t other;  // index into the colliders asked for
    size_t seq;    // place in the contact list
    b2Contact* contact;
  };
  std::vector<Gathered> gathered_;  // GatherContacts' list, kept from call to call
  template <typename Fn>
  void ForEachReceiver(Collider2D* c, Kind kind, bool trigger, Fn&& fn);
  void DeliverTrigger(const Event& e);
  void DeliverCollision(const Event& e);
  Event MakeEvent(Kind kind, const Pair& p);
  Event MakeEvent(Kind kind, const Pair& p, Vec2 va, Vec2 vb);

  std::unique_ptr<b2World> world_;
  ContactCompactor compactor_;
  int stepsSinceCompactCheck_ = 0;
  bool grouped_ = false;    // the world's contact list runs proxy by proxy (see ContactGrouping)
  bool deferring_ = false;  // this step's begins and ends wait in notes_
  std::vector<ContactNote> notes_;
  std::vector<b2Contact*> sleepers_;  // room for ContactGrouping::GatherSleepers
  // The bodies that fell asleep since the last step's set-up while the list was grouped:
  // only their contacts can be grouped ones of a sleeping body.
  std::vector<Rigidbody2D*> fellAsleep_;
  std::vector<b2Body*> fellAsleepBodies_;
  b2Body* ground_ = nullptr;
  bool used_ = false;  // a body has been made in this Box2D world
  bool writingTransforms_ = false;
  bool stepping_ = false;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  // The registered joints that a load can break, in the order of joints_: most joints never
  // break (a crowd's limbs), and the check after each step visits only these.
  std::vector<Joint2D*> breakable_;
  bool breakableStale_ = false;
  std::vector<Rigidbody2D*> moving_;      // bodies with a move waiting, in the order asked
  std::vector<Rigidbody2D*> starting_;    // the moves this step starts
  std::vector<Rigidbody2D*> continuous_;  // registered bodies in continuous detection
  std::vector<Rigidbody2D*> maybeFast_;     // see NoteMaybeFast
  std::vector<Rigidbody2D*> switchedFast_;
  float speedBoundSq_ = 0.0f;  // see BoundSpeed
  bool jointsPending_ = false;
  bool collidersDirty_ = false;
  uint64_t layerChangesSeen_ = 0;
  uint32_t layerMasks_[32];
  // The colliders that have held an ignored partner since the settings were last reset;
  // each holds its own partners, so a destroyed one forgets its pairs without a walk of
  // every pair (a crowd of bodies ignores tens of thousands).
  std::vector<InstanceId> ignoring_;
  size_t ignoringSwept_ = 0;  // how many were left at the last sweep (see ListIgnoring)
  std::vector<Pair> pairs_;  // in the order they began
  std::unordered_map<PairKey, size_t, PairKeyHash> pairIndex_;
  std::vector<Event> queued_;  // enters and exits in the order they happened
  // Spare capacity for the lists each step rebuilds, so a step allocates none of them anew.
  std::vector<Event> eventsSpare_, staysSpare_;
  std::vector<Ref<Behaviour>> receiversSpare_;
  std::vector<Ref<Joint2D>> brokenSpare_;
  std::unordered_map<b2Contact*, Impulse> firstImpulses_;
  std::vector<Ref<Joint2D>> brokenJoints_;
};

}  // namespace engine
