#include "game/core/BodySelection.h"

#include <algorithm>

#include "engine/object/Runtime.h"

namespace game {

namespace {
// Bodies destroyed at the end of a frame are gone from `units` when the next one begins.
const bool kSweepHooked = (engine::Runtime::Get().onBeginFrame += [] { BodySelection::SweepUnits(); }, true);
}  // namespace

// A crowded world holds thousands of units and leaving it destroys them all in one go:
// sweeping the whole list for each body made that quadratic. A body's entry reads null once
// the body is freed, so the list is swept only when half of it may have left, which keeps
// leaving linear and the list at most twice as long as its live bodies.
void BodySelection::Leave(const PhysicalBehaviour* body) {
  ++leftSinceSweep_;
  if (leftSinceSweep_ * 2 >= units.size()) SweepUnits(body);
  // The selection is short and its size is read as "is anything selected": it stays exact.
  std::erase_if(selectedObjects, [&](const engine::Ref<PhysicalBehaviour>& r) { return !r || r.get() == body; });
}

void BodySelection::SweepUnits(const PhysicalBehaviour* leaving) {
  if (leftSinceSweep_ == 0) return;
  leftSinceSweep_ = 0;
  std::erase_if(units, [&](const engine::Ref<PhysicalBehaviour>& r) { return !r || r.get() == leaving; });
}

}  // namespace game
