/*
 * Finds all objects connected to a starting one. SceneLinks turns the scene's pins, cables and
 * joints into a map of neighbours, and Of walks that map breadth first. The map is built anew for
 * each call, so it reflects the scene at that moment and costs a full scene search.
 */
#include "game/tools/JoinedObjects.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/tools/Pin.h"
#include "game/tools/WireBehaviour.h"

namespace game {

namespace {

using Links = std::unordered_multimap<const PhysicalBehaviour*, PhysicalBehaviour*>;

// Stores the link under both bodies, so the walk can cross it from either end. A link with a
// missing end, or from a body to itself, adds nothing.
void Join(Links& links, PhysicalBehaviour* a, PhysicalBehaviour* b) {
  if (!a || !b || a == b) return;
  links.emplace(a, b);
  links.emplace(b, a);
}

PhysicalBehaviour* BodyOf(engine::Rigidbody2D* rb) { return rb ? rb->GetComponent<PhysicalBehaviour>() : nullptr; }

// Pins and cables are listed on their first body only, so the whole scene is asked once.
Links SceneLinks() {
  Links links;
  for (Pin* pin : engine::FindObjectsOfType<Pin>()) Join(links, pin->firstBody.get(), pin->secondBody.get());
  for (WireBehaviour* wire : engine::FindObjectsOfType<WireBehaviour>())
    Join(links, wire->firstConnectionBehaviour.get(), wire->secondConnectionBehaviour.get());
  for (engine::Joint2D* joint : engine::FindObjectsOfType<engine::Joint2D>())
    Join(links, BodyOf(joint->attachedRigidbody()), BodyOf(joint->connectedBody()));
  return links;
}

}  // namespace

std::vector<PhysicalBehaviour*> JoinedObjects::Of(PhysicalBehaviour* start) {
  std::vector<PhysicalBehaviour*> found;
  if (!start) return found;
  Links links = SceneLinks();
  found.push_back(start);
  // The result doubles as the queue: bodies appended here are visited by later passes, and the
  // search before appending ends the walk on closed loops. An index is used because push_back may
  // move the elements.
  for (size_t next = 0; next < found.size(); ++next) {
    auto [from, to] = links.equal_range(found[next]);
    for (auto it = from; it != to; ++it)
      if (std::find(found.begin(), found.end(), it->second) == found.end()) found.push_back(it->second);
  }
  return found;
}

}  // namespace game
