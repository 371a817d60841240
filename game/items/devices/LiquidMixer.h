#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class LiquidBehaviour;
class LiquidContainer;

// A mixing device on a container: activated, it blocks the container and in timed steps
// fades every portion to the container's mean colour, gives every portion all portions'
// effects, adds each recipe's effect where all its liquids are present, and makes the
// mixed liquid that the container gives from now on.
class LiquidMixer : public engine::Behaviour {
 public:
  struct SecretResult {
    std::vector<int32_t> liquidIds;
    // The model of the recipe's effect: its type and settings are copied.
    engine::Ref<engine::Component> behaviour;
  };
  struct DividedColor {
    std::vector<engine::Color> stages;
  };

  static constexpr float kEndPause = 1.0f;

  engine::Ref<engine::Text> stateText;
  std::string mixingState = "MIXING";
  std::string endMixingState = "MIXED";
  engine::Ref<engine::Transform> backgroundRotor;
  int32_t backgroundRotorSpeed = 0;
  engine::Ref<LiquidContainer> liquidContainer;
  engine::Ref<engine::GameObject> liquidTemplate;
  int32_t stepCount = 8;
  float stepTime = 0.25f;
  bool isMixing = false;
  engine::Ref<LiquidBehaviour> mixedLiquid;
  engine::Color combinedColor = engine::Color::clear();
  std::vector<SecretResult> secretResults;
  std::vector<DividedColor> dividedColors;

  static void Reflect(engine::ComponentType& t);

  void Update() override;

  void Interact();
  engine::Routine MixLiquid(int32_t steps);
  void CombineColor();
  void CreateLiquid();

 private:
  void MergeEffects(LiquidBehaviour& portion, std::vector<std::string>& keys);
  void CopyEffectsBack(LiquidBehaviour& portion);
  void ApplyRecipes(LiquidBehaviour& portion);
  void ShowState(const std::string& text);
};

}  // namespace game
