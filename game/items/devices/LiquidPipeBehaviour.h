#pragma once
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/render/LineRenderer.h"

namespace game {

class LiquidContainer;
class LiquidSource;

// What turns a rope cable into a pipe: at the cable's start it joins the container at
// one end to the source at the other, and it shows the colour of what flows through.
class LiquidPipeBehaviour : public engine::Behaviour {
 public:
  engine::Ref<LiquidSource> connectedSource;
  engine::Ref<LiquidContainer> connectedContainer;
  engine::Ref<engine::LineRenderer> lineRenderer;
  bool isConnected = false;
  bool isFluidTransfer = false;
  bool isColorChanged = false;
  float transferSpeed = 9.0f;
  engine::Color startColor = engine::Color::white();

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;

  void TryConnect();
  void SetColor(engine::Color c);
  void SetStartColor();
};

}  // namespace game
