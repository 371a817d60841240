#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenHandle.h"
#include "game/items/devices/DataCableDisplay.h"
#include "game/tools/PinTool.h"
#include "game/tools/WireBehaviour.h"

namespace game {


// The tool switchboard of a game scene: the tool buttons call its operations by name; it
// switches the tool components on and off, owns wire-removal mode and the visibility of
// the three kinds of special straight cables, shows the slice tool's circle and the tool
// descriptions.
class ToolsManager : public engine::Behaviour, public DataCableDisplay {
 public:
  // How long a tool description stays, in seconds of real time.
  static constexpr float kDescriptionSeconds = 5.0f;
  static constexpr int kSliceTutorial = 3;

  static inline ToolsManager* Instance = nullptr;

  std::vector<engine::Ref<engine::GameObject>> wireDeleters;
  std::vector<engine::Ref<WireBehaviour>> unlimitedActivationWires;
  std::vector<engine::Ref<WireBehaviour>> phaseWires;
  std::vector<engine::Ref<WireBehaviour>> dataWires;
  // The first one marks the tool selected at start.
  std::vector<engine::Ref<engine::GameObject>> toolPointers;
  bool isWireDeleting = false;
  bool isVisibleUnlimitedActivationWires = false;
  bool isVisiblePhaseWires = false;
  bool isInteractTool = false;
  engine::Ref<PinTool> pinTool;
  // The slice tool is on while this object is active.
  engine::Ref<engine::GameObject> sliceController;
  engine::Ref<engine::GameObject> circlePop;
  std::shared_ptr<engine::AnimationClip> circlePopAnimation;
  engine::TweenHandle circlePopTween;

  static void Reflect(engine::ComponentType& t);

  void SelectTool();
  void SelectMove();
  void SelectWire(int cableId);
  void SelectPin();
  void SelectUnbreakablePin();
  void SetInteractTool(bool value);
  void SetSliceTool(bool value);
  void TurnWireRemoving();
  void SetUnlimitedWires(bool value);
  void SetDataWire(bool value);
  void SetPhaseWires(bool value);
  void DeselectAll();
  void ClearPointers();
  void TurnObject(engine::GameObject* object);
  void SetToolDescription(std::string text);
  void ShowCirclePop(float x, float y);
  void CancelCirclePop();

  void Start() override;
  void OnDestroy() override;

 private:
  static void SetWiresActive(const std::vector<engine::Ref<WireBehaviour>>& wires, bool value);
  void SetMoveTool(bool on);
  void SetWireTool(bool on);
  void SetPinTool(bool on);
};

}  // namespace game
