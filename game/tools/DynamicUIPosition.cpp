/*
 * Moves rectTransform to one of the current preset's two places and remembers in isPositionChanged
 * which of them is in use. The flag is kept apart from the presets, so switching presets stays on
 * the same side.
 */
#include "game/tools/DynamicUIPosition.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void DynamicUIPosition::Reflect(engine::ComponentType& t) {
  t.Op("ChangePosition", &DynamicUIPosition::ChangePosition);
  t.Op("BackPosition", &DynamicUIPosition::BackPosition);
  t.Op("SetPreset", &DynamicUIPosition::SetPreset);
}

// A preset number outside the list moves nothing.
const DynamicUIPosition::Presets* DynamicUIPosition::Current() const {
  if (currentPreset < 0 || currentPreset >= static_cast<int>(presets.size())) return nullptr;
  return &presets[static_cast<size_t>(currentPreset)];
}

void DynamicUIPosition::MoveTo(engine::Vec3 position) {
  if (rectTransform) rectTransform->SetAnchoredPosition({position.x, position.y});
}

void DynamicUIPosition::ChangePosition() {
  if (const Presets* preset = Current()) MoveTo(preset->newPosition);
  // Set even when no preset is valid, so the next valid SetPreset goes to its newPosition.
  isPositionChanged = true;
}

void DynamicUIPosition::BackPosition() {
  if (const Presets* preset = Current()) MoveTo(preset->startPosition);
  isPositionChanged = false;
}

void DynamicUIPosition::SetPreset(int id) {
  // Stored unchecked; Current() tests the range at each use.
  currentPreset = id;
  if (const Presets* preset = Current()) MoveTo(isPositionChanged ? preset->newPosition : preset->startPosition);
}

}  // namespace game
