/*
 * Picks one random colour at Awake, writes it to the material multiplied by the intensity, and
 * gives the line an opaque, less saturated version; without colours or a line nothing changes.
 */
#include "game/core/StringLightsColor.h"

#include "engine/base/Random.h"
#include "engine/render/Material.h"

namespace game {

void StringLightsColor::Awake() {
  engine::LineRenderer* line = lineRenderer.get();
  if (colors.empty() || !line) return;
  engine::Color color = colors[engine::Random::Range(0, static_cast<int>(colors.size()))];
  if (engine::Material* material = line->material())
    material->SetColor(colorProperty, {color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity});
  float h = 0, s = 0, v = 0;
  engine::Color::RGBToHSV(color, h, s, v);
  // Starts from the unmultiplied colour, so intensity does not reach the cord.
  engine::Color cord = engine::Color::HSVToRGB(h, s * saturation, v);
  cord.a = 1.0f;
  line->SetStartColor(cord);
  line->SetEndColor(cord);
}

}  // namespace game
