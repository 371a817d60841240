#include "engine/physics/ContactGrouping.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "engine/physics/Box2DFields.h"

namespace engine {

namespace {

// A body's private list head, reached through an explicit instantiation, the only way C++
// lets outside code name a private member.
using BodyListHead = b2ContactEdge* b2Body::*;
BodyListHead BodyContactList();
template <BodyListHead Member>
struct BodyListAccess {
  friend BodyListHead BodyContactList() { return Member; }
};
template struct BodyListAccess<&b2Body::m_contactList>;

// Box2D's own flags take the low six bits of a contact's flag word, and once a contact is
// made it only ever sets and clears them one by one: the bits above hold the grouped mark
// and the stamp.
constexpr uint32 kGrouped = 1u << 7;
constexpr int kStampShift = 8;
constexpr uint32 kOwnFlags = (1u << kStampShift) - 1;
constexpr uint32 kMostStamps = std::numeric_limits<uint32>::max() >> kStampShift;

uint32 StampOf(const b2Contact* c) { return c->*ContactFields::kFlags >> kStampShift; }
void SetStamp(b2Contact* c, uint32 stamp) {
  uint32& flags = c->*ContactFields::kFlags;
  flags = (flags & kOwnFlags) | (stamp << kStampShift);
}

int32 ProxyId(b2Fixture* f, int32 child) { return (f->*FixtureFields::kProxies)[child].proxyId; }

// A pair of proxies has one contact at most: the pair orders every contact.
std::pair<int32, int32> ProxyPair(b2Contact* c) {
  int32 a = ProxyId(c->GetFixtureA(), c->GetChildIndexA());
  int32 b = ProxyId(c->GetFixtureB(), c->GetChildIndexB());
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

void SetGrouped(b2Contact* c, bool grouped) {
  uint32& flags = c->*ContactFields::kFlags;
  flags = grouped ? flags | kGrouped : flags & ~kGrouped;
}

bool IsGrouped(const b2Contact* c) { return c->*ContactFields::kFlags & kGrouped; }

// A static body never wakes; the others pass their contacts over while they sleep.
bool Sleeps(const b2Body* body) { return body->GetType() != b2_staticBody && !body->IsAwake(); }
bool OfSleeper(const b2Contact* c) { return Sleeps(c->GetFixtureA()->GetBody()) || Sleeps(c->GetFixtureB()->GetBody()); }

}  // namespace

uint32_t ContactGrouping::Age(const b2Contact* c) {
  uint32 stamp = StampOf(c);
  return stamp ? stamp : std::numeric_limits<uint32_t>::max();
}

bool ContactGrouping::ByProxy(b2Contact* a, b2Contact* b) { return ProxyPair(a) < ProxyPair(b); }

bool ContactGrouping::Stamp(const std::vector<b2Contact*>& madeOrder) {
  if (madeOrder.size() >= kMostStamps) return false;
  auto stamp = static_cast<uint32>(madeOrder.size());
  for (b2Contact* c : madeOrder) SetStamp(c, stamp--);
  return true;
}

void ContactGrouping::Arrange(const std::vector<b2Contact*>& madeOrder, std::vector<b2Contact*>& listed) {
  listed.clear();
  for (b2Contact* c : madeOrder) {
    bool grouped = !OfSleeper(c);
    SetGrouped(c, grouped);
    if (!grouped) listed.push_back(c);
  }
  auto firstGrouped = static_cast<std::ptrdiff_t>(listed.size());
  for (b2Contact* c : madeOrder)
    if (IsGrouped(c)) listed.push_back(c);
  std::sort(listed.begin() + firstGrouped, listed.end(), ByProxy);
}

void ContactGrouping::GatherSleepers(b2World& world, std::vector<b2Contact*>& moved) {
  std::vector<b2Body*> sleepers;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
    if (Sleeps(body)) sleepers.push_back(body);
  GatherSleepers(world, sleepers, moved);
}

void ContactGrouping::GatherSleepers(b2World& world, const std::vector<b2Body*>& bodies, std::vector<b2Contact*>& moved) {
  moved.clear();
  for (b2Body* body : bodies) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
      if (IsGrouped(e->contact)) {
        SetGrouped(e->contact, false);
        moved.push_back(e->contact);
      }
  }
  if (moved.empty()) return;
  b2ContactManager& manager = ContactManagerOf(world);
  for (b2Contact* c : moved) {
    b2Contact* prev = c->*ContactFields::kPrev;
    b2Contact* next = c->*ContactFields::kNext;
    if (prev) prev->*ContactFields::kNext = next;
    else manager.m_contactList = next;
    if (next) next->*ContactFields::kPrev = prev;
  }
  // The list runs in the order made up to its first grouped contact: each moved one goes in
  // ahead of the first older one there, newest first.
  std::sort(moved.begin(), moved.end(), Newer);
  b2Contact* prev = nullptr;
  b2Contact* at = manager.m_contactList;
  for (b2Contact* c : moved) {
    while (at && !IsGrouped(at) && Newer(at, c)) {
      prev = at;
      at = at->GetNext();
    }
    c->*ContactFields::kPrev = prev;
    c->*ContactFields::kNext = at;
    if (prev) prev->*ContactFields::kNext = c;
    else manager.m_contactList = c;
    if (at) at->*ContactFields::kPrev = c;
    prev = c;
  }
}

void ContactGrouping::Ungroup(b2World& world) {
  if (world.IsLocked()) return;
  std::vector<b2Contact*> order;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) order.push_back(c);
  // The unstamped ones lead the list already, in the order made: a stable sort keeps them.
  std::stable_sort(order.begin(), order.end(), Newer);
  b2Contact* prev = nullptr;
  for (b2Contact* c : order) {
    c->*ContactFields::kPrev = prev;
    if (prev) prev->*ContactFields::kNext = c;
    prev = c;
  }
  if (prev) prev->*ContactFields::kNext = nullptr;
  ContactManagerOf(world).m_contactList = order.empty() ? nullptr : order.front();
}

void ContactGrouping::SortBodyLists(b2World& world) {
  std::vector<b2ContactEdge*> edges;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    edges.clear();
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) edges.push_back(e);
    std::stable_sort(edges.begin(), edges.end(),
                     [](const b2ContactEdge* x, const b2ContactEdge* y) { return Newer(x->contact, y->contact); });
    b2ContactEdge* prev = nullptr;
    for (b2ContactEdge* e : edges) {
      e->prev = prev;
      if (prev) prev->next = e;
      prev = e;
    }
    if (prev) prev->next = nullptr;
    body->*BodyContactList() = edges.empty() ? nullptr : edges.front();
  }
}

}  // namespace engine
