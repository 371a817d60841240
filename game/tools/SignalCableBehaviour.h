#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/render/LineRenderer.h"

namespace game {

// Lights a signal cable while it carries an active signal, through a float of the line's
// material that its shader reads.
class SignalCableBehaviour : public engine::Behaviour {
 public:
  std::string workParametreName = "_IsWorking";
  engine::Ref<engine::LineRenderer> lineRenderer;
  bool isActivated = false;

  static void Reflect(engine::ComponentType& t);

  void TurnLight();
};

}  // namespace game
