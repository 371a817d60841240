#pragma once
#include <vector>

namespace game {

class PhysicalBehaviour;

// Everything held together with one object: the objects reached from it through pins,
// cables and physics joints, in either direction and over any number of steps. A
// contraption saved from one object's menu takes them all, so that no pin or cable of
// it comes back with one end missing.
class JoinedObjects {
 public:
  // `start` first, then the others in the order they were reached.
  static std::vector<PhysicalBehaviour*> Of(PhysicalBehaviour* start);
};

}  // namespace game
