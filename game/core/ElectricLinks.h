#pragma once
#include <unordered_map>
#include <vector>

#include "engine/object/Object.h"

namespace game {

class PhysicalBehaviour;

// The conductive cables of the run as links between objects, along which electricity
// spreads. Each cable adds one entry each way, so two cables between the same objects
// keep them linked until both are gone.
class ElectricLinks {
 public:
  using Body = engine::Ref<PhysicalBehaviour>;

  // By handle, so a cable whose ends are already destroyed can still take its links back.
  static void Link(const Body& a, const Body& b);
  static void Unlink(const Body& a, const Body& b);
  // The objects linked to p, in order of linking; an empty list for none.
  static const std::vector<Body>& Of(const PhysicalBehaviour* p);
  static void ResetStatics();

 private:
  static void RemoveOne(const Body& from, const Body& to);
  static inline std::unordered_map<Body, std::vector<Body>> links;
  static inline const std::vector<Body> none;
};

}  // namespace game
