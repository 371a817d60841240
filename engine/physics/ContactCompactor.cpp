#include "engine/physics/ContactCompactor.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/physics/Box2DFields.h"
#include "engine/physics/ContactGrouping.h"

namespace engine {

namespace {

// Neighbours in the list closer than a page are read from memory the cache already holds
// or fetches ahead of the walk.
constexpr uintptr_t kNearBytes = 4096;

// A contact of two bodies held apart by a joint, or of two bodies neither of which moves,
// would not be made again: Box2D drops such contacts when it filters them next.
bool BodiesCollide(const b2Body* a, const b2Body* b) {
  if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) return false;
  for (const b2JointEdge* j = b->GetJointList(); j; j = j->next)
    if (j->other == a && !j->joint->GetCollideConnected()) return false;
  return true;
}

}  // namespace

float ContactCompactor::Scatter(const b2World& world) {
  const b2Contact* c = world.GetContactList();
  if (!c) return 0.0f;
  size_t pairs = 0, far = 0;
  for (const b2Contact* next = c->GetNext(); next; c = next, next = next->GetNext()) {
    auto at = reinterpret_cast<uintptr_t>(c), nextAt = reinterpret_cast<uintptr_t>(next);
    ++pairs;
    if ((at > nextAt ? at - nextAt : nextAt - at) > kNearBytes) ++far;
  }
  return pairs ? static_cast<float>(far) / static_cast<float>(pairs) : 0.0f;
}

bool ContactCompactor::MadeAgainAlike(b2Contact* c, b2ContactFilter* filter) {
  // The same checks Box2D makes before it makes a contact.
  if (c->*ContactFields::kFlags & ContactFields::kFilter) return false;
  b2Fixture* a = c->GetFixtureA();
  b2Fixture* b = c->GetFixtureB();
  if (!BodiesCollide(a->GetBody(), b->GetBody())) return false;
  return !filter || filter->ShouldCollide(a, b);
}

ContactCompactor::Saved ContactCompactor::Save(b2Contact* c) {
  return Saved{c->GetFixtureA(),   c->GetChildIndexA(),  c->GetFixtureB(),  c->GetChildIndexB(),
               *c->GetManifold(),  c->*ContactFields::kFlags, c->*ContactFields::kToiCount, c->*ContactFields::kToi,
               c->GetFriction(),   c->GetRestitution(),  c->GetRestitutionThreshold(), c->GetTangentSpeed()};
}

void ContactCompactor::Restore(b2Contact* c, const Saved& s) {
  *c->GetManifold() = s.manifold;
  c->*ContactFields::kFlags = s.flags;
  c->*ContactFields::kToiCount = s.toiCount;
  c->*ContactFields::kToi = s.toi;
  c->SetFriction(s.friction);
  c->SetRestitution(s.restitution);
  c->SetRestitutionThreshold(s.restitutionThreshold);
  c->SetTangentSpeed(s.tangentSpeed);
}

bool ContactCompactor::Compact(b2World& world, Order order) {
  if (world.IsLocked()) return false;
  b2ContactManager& manager = ContactManagerOf(world);
  b2ContactFilter* filter = manager.m_contactFilter;
  contacts_.clear();
  for (b2Contact* c = manager.m_contactList; c; c = c->GetNext()) {
    if (!MadeAgainAlike(c, filter)) return false;
    contacts_.push_back(c);
  }
  // Newest first, as an ungrouped list holds them already.
  std::stable_sort(contacts_.begin(), contacts_.end(), ContactGrouping::Newer);
  bool grouping = order == Order::ByProxy && ContactGrouping::Stamp(contacts_);
  if (order == Order::ByProxy && !grouping) return false;
  // Made again last to first of the list they are to form.
  saved_.clear();
  if (grouping) {
    ContactGrouping::Arrange(contacts_, made_);
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) saved_.push_back(Save(*it));
  } else {
    for (auto it = contacts_.rbegin(); it != contacts_.rend(); ++it) saved_.push_back(Save(*it));
  }

  // The allocator hands out the block freed last first: freed from the highest address
  // down, the blocks come back lowest first, one after another.
  std::sort(contacts_.begin(), contacts_.end(), std::greater<>());
  for (b2Contact* c : contacts_) {
    // Neither an end nor a wake: the contact is only moving house.
    c->*ContactFields::kFlags &= ~ContactFields::kTouching;
    c->GetManifold()->pointCount = 0;
    manager.Destroy(c);
  }
  // Each contact made again goes to the front of the world's list and of both its bodies'
  // lists, as it did when it was first made: made oldest first, every list keeps its order.
  // Made proxy by proxy, the bodies' lists are put back in the order made afterwards.
  // The broadphase hands pairs to the manager as proxies, of which it reads the fixture and
  // the child.
  for (const Saved& s : saved_) {
    b2FixtureProxy a{}, b{};
    a.fixture = s.fixtureA;
    a.childIndex = s.childA;
    b.fixture = s.fixtureB;
    b.childIndex = s.childB;
    manager.AddPair(&a, &b);
    b2Contact* made = manager.m_contactList;
    if (made && made->GetFixtureA() == s.fixtureA && made->GetChildIndexA() == s.childA &&
        made->GetFixtureB() == s.fixtureB && made->GetChildIndexB() == s.childB)
      Restore(made, s);
  }
  // Each body's list came out in the order the contacts were made again.
  if (grouping) ContactGrouping::SortBodyLists(world);
  return true;
}

}  // namespace engine
