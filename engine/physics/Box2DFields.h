#pragma once
#include <box2d/box2d.h>

namespace engine {

// What Box2D keeps to itself and the engine's contact bookkeeping must read or set between
// steps: protected fields named through classes of our own, the only way C++ lets outside
// code reach a base's protected members.
struct ContactFields : b2Contact {
  static constexpr uint32 b2Contact::*kFlags = &ContactFields::m_flags;
  static constexpr int32 b2Contact::*kToiCount = &ContactFields::m_toiCount;
  static constexpr float b2Contact::*kToi = &ContactFields::m_toi;
  static constexpr b2Contact* b2Contact::*kPrev = &ContactFields::m_prev;
  static constexpr b2Contact* b2Contact::*kNext = &ContactFields::m_next;
  static constexpr uint32 kTouching = e_touchingFlag;
  static constexpr uint32 kFilter = e_filterFlag;
};

struct FixtureFields : b2Fixture {
  static constexpr b2FixtureProxy* b2Fixture::*kProxies = &FixtureFields::m_proxies;
  static constexpr int32 b2Fixture::*kProxyCount = &FixtureFields::m_proxyCount;
};

// The world hands out its contact manager read-only, but the manager is the world's own
// non-const member: the same calls a step makes on it are made between steps.
inline b2ContactManager& ContactManagerOf(b2World& world) {
  return const_cast<b2ContactManager&>(world.GetContactManager());
}

}  // namespace engine
