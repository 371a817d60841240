/*
 * Declares a gate whose settings and template points are public fields, while its sockets are
 * created at run time on the host in logicBase. The last input values are cached here, and wiring
 * is asked of the sockets at each calculation. The named setters all go through SetGateType, so
 * each of them recomputes, relabels and stores.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/SignalSource.h"
#include "game/core/StoredData.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// A gate over two Bool inputs. An input counts as true only while it is wired and its
// last value was true; the result goes out on the output and through the signal source.
class LogicGate : public engine::Behaviour {
 public:
  // These numbers are written to the stored data, so existing entries must keep theirs. NOR is
  // also used as the upper limit when loading, so a type added after it needs that limit moved.
  enum class GateType : int32_t { AND = 0, OR = 1, NOT = 2, XOR = 3, XNOR = 4, NAND = 5, NOR = 6 };
  static constexpr float kSocketScale = 0.4f;

  engine::Ref<StoredData> storedData;
  std::string storedDataKey;
  GateType gateType = GateType::AND;
  engine::Ref<engine::Text> modeLabel;
  engine::Ref<SignalSource> signalSource;
  // The three points give local positions for the sockets; a missing one puts its socket at the
  // host's origin.
  engine::Ref<engine::Transform> inputAPoint;
  engine::Ref<engine::Transform> inputBPoint;
  engine::Ref<engine::Transform> outputPoint;
  engine::Ref<engine::SpriteRenderer> leftIndicator;
  engine::Ref<engine::SpriteRenderer> rightIndicator;
  // Yellow marks a wired input that is false, green one that is true; an unwired input hides its
  // indicator.
  std::shared_ptr<engine::Material> yellowMaterial;
  std::shared_ptr<engine::Material> greenMaterial;
  engine::Ref<LogicSocket> inputA;
  engine::Ref<LogicSocket> inputB;
  engine::Ref<LogicSocket> output;
  // The last value delivered, without regard to wiring; CalculateOutput combines it with the
  // connection state.
  bool aValue = false;
  bool bValue = false;
  engine::Ref<LogicComponentBase> logicBase;
  // Set once Awake has tried to make the sockets, even if some of them came back null.
  bool isLoadedSockets = false;

  static void Reflect(engine::ComponentType& t);
  static const char* GateName(GateType type);

  void Awake() override;

  void SetGateType(GateType type);
  void SetAnd() { SetGateType(GateType::AND); }
  void SetOr() { SetGateType(GateType::OR); }
  void SetNot() { SetGateType(GateType::NOT); }
  void SetXor() { SetGateType(GateType::XOR); }
  void SetXnor() { SetGateType(GateType::XNOR); }
  void SetNand() { SetGateType(GateType::NAND); }
  void SetNor() { SetGateType(GateType::NOR); }
  void SetLoadedGateType();
  void CalculateOutput();
  void OnInputAChanged(const LogicValuePtr& value);
  void OnInputBChanged(const LogicValuePtr& value);

 private:
  void ShowIndicator(engine::SpriteRenderer* indicator, LogicSocket* input, bool value);
  void Store();
};

}  // namespace game
