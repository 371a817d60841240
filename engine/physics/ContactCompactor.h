#pragma once
#include <box2d/box2d.h>

#include <cstddef>
#include <vector>

namespace engine {

// Box2D takes each contact from its block allocator's free list, which after a while of
// play (things falling, landing, breaking, removed) hands out blocks in no order at all:
// the contact list that every step walks (collision, islands, the solver) jumps all over
// memory and waits on it at each contact. A world built in one go has its contacts in
// consecutive blocks and steps faster (a crowd of 100 humans on 500 props: Box2D's step
// some 10-15% faster once gathered).
//
// The compactor rebuilds every contact of a world into the same blocks sorted by address,
// in the order the contacts were made, and gives each its state back (manifold with the
// warm-start impulses, touching and filter flags, friction, restitution, tangent speed).
// The world's contact list and each body's contact list keep their order, so the next
// step does exactly what it would have done: nothing is woken, begun or ended.
class ContactCompactor {
 public:
  // The share of neighbours in the world's contact list that lie far apart in memory:
  // near 0 for a freshly built world, near 1 for a scattered one.
  static float Scatter(const b2World& world);

  enum class Order {
    Made,     // the world's list, and the contacts in memory, in the order made
    ByProxy,  // both proxy by proxy, each contact stamped (see ContactGrouping)
  };
  // Rebuilds the contacts as above, every body's list in the order made. Refused (false, the
  // world untouched) while the world steps, or while some contact waits to be filtered
  // again or would not be made anew (its bodies or the world's filter no longer let it
  // collide): the next step settles those.
  bool Compact(b2World& world, Order order = Order::Made);

 private:
  struct Saved {
    b2Fixture* fixtureA;
    int32 childA;
    b2Fixture* fixtureB;
    int32 childB;
    b2Manifold manifold;
    uint32 flags;
    int32 toiCount;
    float toi;
    float friction, restitution, restitutionThreshold, tangentSpeed;
  };
  static bool MadeAgainAlike(b2Contact* c, b2ContactFilter* filter);
  static Saved Save(b2Contact* c);
  static void Restore(b2Contact* c, const Saved& s);

  // Kept between calls, so a compaction allocates nothing once the world has its size.
  std::vector<b2Contact*> contacts_;
  std::vector<b2Contact*> made_;
  std::vector<Saved> saved_;
};

}  // namespace engine
