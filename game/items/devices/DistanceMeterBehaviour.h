#pragma once
#include <string>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// A laser range finder: while switched on it casts its beam every physics step, shows
// the distance to what it hits in whole units and sends it (its range when it hits
// nothing). Off, its output keeps the last value sent.
class DistanceMeterBehaviour : public engine::Behaviour {
 public:
  static constexpr float kSocketScale = 0.4f;

  engine::Ref<LogicComponentBase> logicComponent;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::Transform> rayPoint;
  engine::Ref<engine::Text> distanceText;
  std::string tooFarText = "Too Far";
  int32_t hitMask = ~0;
  bool isActivated = false;
  engine::Vec3 _p0Prev;
  engine::Vec3 _p1Prev;
  engine::Vec3 _lastEndPoint;
  bool _hasHit = false;
  bool _fixedTickedThisFrame = false;
  engine::Ref<LogicSocket> output;
  engine::Ref<engine::Transform> _tr;
  std::string _lastShownText;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void Interact();
  void ShowTextCached(const std::string& text);

 private:
  float Range() const { return parameterBehaviour ? parameterBehaviour->_float : 0.0f; }
  // Casts the beam and shows the reading; the value to send.
  float Measure();
  void Show(bool shown);
};

}  // namespace game
