/*
 * Keeps a two-way map of cable links that Link and Unlink change in matched pairs and Of reads
 * during a spread.
 */
#include "game/core/ElectricLinks.h"

#include <algorithm>

#include "engine/object/Runtime.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
// Hooked during static initialisation, so a runtime reset empties the map without any caller
// arranging it.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { ElectricLinks::ResetStatics(); }, true);
}  // namespace

void ElectricLinks::Link(const Body& a, const Body& b) {
  if (!a || !b) return;
  links[a].push_back(b);
  links[b].push_back(a);
}

void ElectricLinks::Unlink(const Body& a, const Body& b) {
  RemoveOne(a, b);
  RemoveOne(b, a);
}

void ElectricLinks::RemoveOne(const Body& from, const Body& to) {
  auto it = links.find(from);
  if (it == links.end()) return;
  auto& list = it->second;
  auto entry = std::find(list.begin(), list.end(), to);
  // Removes a single entry, so a second cable between the same objects keeps its own.
  if (entry != list.end()) list.erase(entry);
  if (list.empty()) links.erase(it);
}

// Callers must not link or unlink while walking the returned list, as that can move or erase it.
const std::vector<ElectricLinks::Body>& ElectricLinks::Of(const PhysicalBehaviour* p) {
  auto it = links.find(Body(const_cast<PhysicalBehaviour*>(p)));
  return it == links.end() ? none : it->second;
}

void ElectricLinks::ResetStatics() { links.clear(); }

}  // namespace game
