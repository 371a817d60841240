#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine {

// Box2D lists a world's contacts in the order they were made, newest first, and each step's
// collision pass walks that list. After a while of play the contacts made one after another
// belong to bodies all over the world, and the pass waits on memory at every contact for
// the fixtures, bodies, shapes and tree nodes it reads; in a world built in one go they run
// proxy by proxy, and a crowd's pass costs a third less.
//
// A grouped world (see ContactCompactor::Compact) lists its contacts proxy by proxy, and
// each contact carries a stamp of its place in the order made, so that what depends on that
// order (the engine's events, a pair's contact points, the next compaction) can still have
// it. Each body's own list, which the solver walks, stays in the order made. A contact made
// since the last grouping has no stamp; those lead the world's list, in the order made, and
// are newer than every stamped one.
//
// Box2D's collision pass passes over a contact of two bodies that sleep (or stand still),
// unless a contact met earlier in the same pass began or stopped touching and woke one of
// them: for such contacts the list's order decides what the step does. So every sleeping
// body's contacts are listed in the order made: the contacts of bodies that sleep when the
// list is grouped stay in that order, ahead of the grouped ones, and those of a body that
// falls asleep later join them before the next step (see GatherSleepers).
class ContactGrouping {
 public:
  // Newer contacts stand higher; one made since the last grouping stands above all.
  static uint32_t Age(const b2Contact* c);
  // Whether a was made after b.
  static bool Newer(const b2Contact* a, const b2Contact* b) { return Age(a) > Age(b); }
  // Whether a comes before b in a grouped list: by the pair of proxies each joins.
  static bool ByProxy(b2Contact* a, b2Contact* b);

  // Stamps contacts listed in the order made, newest first. Refused (false, nothing stamped)
  // for more contacts than a stamp can count.
  static bool Stamp(const std::vector<b2Contact*>& madeOrder);
  // The order the world's list is to take, from a list in the order made (newest first):
  // the contacts of sleeping bodies in that order, then the others proxy by proxy, which
  // are marked as grouped.
  static void Arrange(const std::vector<b2Contact*>& madeOrder, std::vector<b2Contact*>& listed);
  // Moves the grouped contacts of every body that sleeps in among the ones in the order
  // made, where that order puts them. `moved` is room to work in.
  static void GatherSleepers(b2World& world, std::vector<b2Contact*>& moved);
  // The same for the contacts of the bodies given, which need not sleep: a body that has
  // fallen asleep since the list was grouped, or since this was last done, must be among
  // them. Contacts of an awake body listed in the order made change nothing a step does.
  static void GatherSleepers(b2World& world, const std::vector<b2Body*>& bodies, std::vector<b2Contact*>& moved);
  // Relinks the world's list back into the order made, newest first.
  static void Ungroup(b2World& world);
  // Relinks each body's list into the order made, newest first.
  static void SortBodyLists(b2World& world);
};

}  // namespace engine
