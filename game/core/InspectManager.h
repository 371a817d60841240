#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class LivingBehaviour;

// The panel that shows one living limb: its picture, and every frame its health, its
// body's oxygen and its body's blood level.
class InspectManager : public engine::Behaviour {
 public:
  engine::Ref<LivingBehaviour> target;
  engine::Ref<LivingBehaviour> targetMainPart;
  bool isWorking = false;
  engine::Ref<engine::GameObject> mainPanel;
  engine::Ref<engine::Image> targetImage;
  engine::Ref<engine::Slider> healthSlider;
  engine::Ref<engine::Slider> oxygenSlider;
  std::string juiceLevelLabel = "Juice Level";
  engine::Ref<engine::Text> juiceLevelText;

  // The scene's inspector; a later one replaces it.
  static inline InspectManager* Instance = nullptr;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void SetTarget(LivingBehaviour* livingTarget);
  void CloseInspectorTab();

 private:
  void Refresh();
};

}  // namespace game
