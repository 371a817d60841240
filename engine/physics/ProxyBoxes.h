#pragma once
#include <box2d/box2d.h>

namespace engine {

// Box2D widens a moving fixture's box in the broadphase ahead of its motion, and narrows
// it again only once the box has grown far larger than the fixture, and only while the
// body is awake. After a fall, a spawn or a scramble, boxes fattened by motion long past
// stay: each overlap of them is a contact that every step collides, though the fixtures
// are nowhere near touching (a settled crowd of 100 humans on 500 props holds a fifth
// more contacts than a world built afresh around the same bodies).
//
// Tighten puts each box that has grown by more than a margin's worth back to the box a
// fresh world gives its fixture. A contact whose boxes no longer overlap goes at the next
// step's collision, as Box2D drops any such contact; none of them touch, so nobody hears
// an end, and a pair that closes in again is met by the boxes as it would be in a fresh
// world.
class ProxyBoxes {
 public:
  // Returns how many boxes were tightened. Does nothing while the world steps.
  static int Tighten(b2World& world);
  // Puts a proxy into the broadphase's tree anew with `box` (which the tree widens by its
  // margin), whatever box it held before.
  static void PutAnew(b2BroadPhase& broadPhase, int32 proxy, const b2AABB& box);

 private:
  static bool Loose(const b2AABB& tree, const b2AABB& fixture);
};

}  // namespace engine
