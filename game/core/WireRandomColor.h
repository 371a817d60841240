#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/render/LineRenderer.h"

namespace game {

// A cable in one of the template's colours, picked at creation.
class WireRandomColor : public engine::Behaviour {
 public:
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::vector<engine::Color> colors;

  void Awake() override;
};

}  // namespace game
