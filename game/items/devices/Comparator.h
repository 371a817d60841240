#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/SignalSource.h"
#include "game/core/StoredData.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// Compares two Number inputs once both are wired; the Bool result goes out on the output
// and through the signal source. With an input unwired it keeps its last result.
class Comparator : public engine::Behaviour {
 public:
  enum class CompareMode : int32_t { Greater = 0, Less = 1, Equal = 2 };
  static constexpr float kSocketScale = 0.5f;

  engine::Ref<LogicSocket> inputA;
  engine::Ref<LogicSocket> inputB;
  engine::Ref<LogicSocket> output;
  engine::Ref<StoredData> storedData;
  std::string storedDataKey;
  engine::Ref<engine::Transform> inputAPoint;
  engine::Ref<engine::Transform> inputBPoint;
  engine::Ref<engine::Transform> outputPoint;
  engine::Ref<LogicComponentBase> logicBase;
  engine::Ref<SignalSource> signalSource;
  engine::Ref<engine::GameObject> leftIndicator;
  engine::Ref<engine::GameObject> rightIndicator;
  engine::Ref<engine::Text> compareModeLabel;
  CompareMode compareMode = CompareMode::Greater;
  float aValue = 0;
  float bValue = 0;

  static void Reflect(engine::ComponentType& t);
  // Equal within a relative millionth (and a few of the smallest floats near zero).
  static bool NearlyEqual(float a, float b);

  void Awake() override;

  void SetCompareMode(CompareMode mode);
  void SetGreater() { SetCompareMode(CompareMode::Greater); }
  void SetLess() { SetCompareMode(CompareMode::Less); }
  void SetEqual() { SetCompareMode(CompareMode::Equal); }
  void SetLoadedCompareMode();
  void Evaluate();
  void OnInputAChanged(const LogicValuePtr& value);
  void OnInputBChanged(const LogicValuePtr& value);

 private:
  void Store();
};

}  // namespace game
