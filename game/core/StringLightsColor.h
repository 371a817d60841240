#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/render/LineRenderer.h"

namespace game {

// A string of lights in one of the template's colours: the bulbs glow in it, the cord
// between them is a pale, nearly grey shade of it.
class StringLightsColor : public engine::Behaviour {
 public:
  std::vector<engine::Color> colors;
  std::string colorProperty = "_GlowColor";
  engine::Ref<engine::LineRenderer> lineRenderer;
  float intensity = 2.0f;
  // Share of the colour's saturation the cord keeps.
  float saturation = 0.1f;

  void Awake() override;
};

}  // namespace game
