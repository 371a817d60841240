#include "engine/physics/ProxyBoxes.h"

#include "engine/physics/Box2DFields.h"

namespace engine {

namespace {

// Far enough that no box of the world holds it: a proxy moved there and back is put into
// the tree anew instead of being kept in the box it has.
constexpr float kAway = 1e5f;

b2AABB Grown(b2AABB box, float by) {
  box.lowerBound -= b2Vec2(by, by);
  box.upperBound += b2Vec2(by, by);
  return box;
}

}  // namespace

// Box2D lets a box grow to its margin plus four more before narrowing it; a box is taken
// as loose here once it stands out of the fixture's by more than twice the margin.
bool ProxyBoxes::Loose(const b2AABB& tree, const b2AABB& fixture) {
  return !Grown(fixture, 2.0f * b2_aabbExtension).Contains(tree);
}

// Moved away and back: a box held by the tree is kept by a move that stays inside it.
void ProxyBoxes::PutAnew(b2BroadPhase& broadPhase, int32 proxy, const b2AABB& box) {
  b2AABB away = box;
  away.lowerBound += b2Vec2(kAway, kAway);
  away.upperBound += b2Vec2(kAway, kAway);
  broadPhase.MoveProxy(proxy, away, b2Vec2_zero);
  broadPhase.MoveProxy(proxy, box, b2Vec2_zero);
}

int ProxyBoxes::Tighten(b2World& world) {
  if (world.IsLocked()) return 0;
  b2BroadPhase& broadPhase = ContactManagerOf(world).m_broadPhase;
  int tightened = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody) continue;
    const b2Transform& xf = b->GetTransform();
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureProxy* proxies = f->*FixtureFields::kProxies;
      // A disabled body's fixtures have no proxies.
      for (int32 i = 0; i < f->*FixtureFields::kProxyCount; ++i) {
        b2FixtureProxy& p = proxies[i];
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, xf, i);
        if (!Loose(broadPhase.GetFatAABB(p.proxyId), box)) continue;
        PutAnew(broadPhase, p.proxyId, box);
        p.aabb = box;
        ++tightened;
      }
    }
  }
  return tightened;
}

}  // namespace engine
