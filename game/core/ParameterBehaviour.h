#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/Object.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/IParameterTimer.h"

namespace engine {
class ComponentType;
}

namespace game {

class LogicComponentBase;
class PhysicalBehaviour;

// Up to four values a player edits through an item's context menu: a number, a text, a
// switch and a colour. Devices read them and listen to the change events.
class ParameterBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;

  bool hasFloatParameter = false;
  float _float = 0;
  float minValue = 1;
  float maxValue = -1;  // exactly -1: no upper bound
  std::string floatChangingText = "Force";

  bool hasStringParameter = false;
  std::string _string;
  std::string stringChangingText = "Text";
  engine::Ref<engine::Text> stringDisplayText;

  bool hasBoolParameter = false;
  bool _bool = false;
  std::string boolChangingText = "Active";
  engine::BoundEvent boolButtonClick;

  bool hasColorParameter = false;
  engine::Color _color = engine::Color::white();
  engine::Color prevColor = engine::Color::white();
  std::vector<engine::Color> randomStartColors;
  engine::Ref<engine::SpriteRenderer> spriteToChangeColor;
  engine::Ref<engine::Image> imageToChangeColor;
  engine::Ref<engine::Light2D> lightToChangeColor;
  std::vector<engine::Ref<ParameterBehaviour>> childSpriteRenders;
  bool setColorInDestruction = false;
  engine::Ref<DestructionBehaviour> destructionBehaviour;

  engine::BoundEvent onFloatChanged;
  engine::BoundEvent onColorChanged;
  engine::Event<bool> onBoolChanged;

  std::string colorChangingText = "color";
  int32_t maxCharacterAmount = 6;
  engine::Ref<IParameterTimer> bombBehaviour;
  // With a socket host, a Number input drives the number from a data cable.
  engine::Ref<LogicComponentBase> logicComponent;
  float socketScale = 1;

  static void Reflect(engine::ComponentType& t);

  void Start() override;

  void ChangeFloat();
  void SetFloatDirectly(float value);
  void ChangeString();
  void TrySetDisplay();
  void SetBool(bool value);
  std::string GetBoolButtonText() const;
  void RefreshBoolButton();
  void ChangeColor(engine::Color color);
  void ConfirmPreviousColor();

  // The context entries' clicks.
  void OpenFloatDialogue();
  void OpenStringDialogue();
  void ToggleBool();
  void OpenColorPicker();

  float Clamp(float value) const;
  // A whole text that reads as a decimal number (the dot separates); false otherwise.
  static bool TryParseNumber(const std::string& text, float& out);

 private:
  void AddEntries();
  void AddNumberInput();
  engine::Color ShownColor() const;
  void RefreshBombTimer();
};

}  // namespace game

#include "game/core/PhysicalBehaviour.h"
