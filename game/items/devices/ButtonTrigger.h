#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/core/SignalSource.h"

namespace game {

// A push button: its signal is on exactly while the plate is pressed past its threshold.
class ButtonTrigger : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<SignalSource> source;
  engine::Ref<engine::SliderJoint2D> sliderJoint2D;
  float activateThreshold = 0;

  void Update() override;
};

}  // namespace game
