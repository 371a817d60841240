/*
 * Draws one colour at random for both ends of the line, doing nothing without colours or a line.
 */
#include "game/core/WireRandomColor.h"

#include "engine/base/Random.h"

namespace game {

void WireRandomColor::Awake() {
  engine::LineRenderer* line = lineRenderer.get();
  if (colors.empty() || !line) return;
  engine::Color color = colors[engine::Random::Range(0, static_cast<int>(colors.size()))];
  line->SetStartColor(color);
  line->SetEndColor(color);
}

}  // namespace game
