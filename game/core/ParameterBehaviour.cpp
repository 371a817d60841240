/*
 * Joins the parameters to the context menu of their physical object. Start adds one entry per
 * enabled parameter, and a click runs the operation of that name: the number, the text and the
 * colour go through a dialogue or the picker, whose callbacks come back here, while the switch
 * flips at once. The value is stored before its change event is raised, so listeners read the new
 * one.
 */
#include "game/core/ParameterBehaviour.h"

#include <cerrno>
#include <cstdlib>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/core/ColorPickerManager.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/DialogueManager.h"
#include "game/core/LogicPorts.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/StartButtons.h"

namespace game {

namespace {

bool ParseNumberText(const std::string& text, float& out) {
  if (text.empty()) return false;
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // Parsing must reach the end of the text, so "12a" fails at the a. The words "inf" and "nan" do
  // parse, and isfinite turns them away.
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string NumberText(float v) {
  std::string s = std::to_string(v);
  // std::to_string writes six decimals: 2.5 comes as "2.500000" and ends as "2.5", 3 loses its dot
  // as well. Without a dot nothing is cut, or the zeros of a whole number would go.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

void ParameterBehaviour::Reflect(engine::ComponentType& t) {
  // Entries and listeners refer to operations by these strings. AddEntries uses four of them and
  // RefreshBoolButton compares with "ToggleBool", so a rename has to reach those places too.
  t.Op("ChangeFloat", &ParameterBehaviour::ChangeFloat);
  t.Op("SetFloatDirectly", &ParameterBehaviour::SetFloatDirectly);
  t.Op("ChangeString", &ParameterBehaviour::ChangeString);
  t.Op("TrySetDisplay", &ParameterBehaviour::TrySetDisplay);
  t.Op("SetBool", &ParameterBehaviour::SetBool);
  t.Op("ConfirmPreviousColor", &ParameterBehaviour::ConfirmPreviousColor);
  t.Op("OpenFloatDialogue", &ParameterBehaviour::OpenFloatDialogue);
  t.Op("OpenStringDialogue", &ParameterBehaviour::OpenStringDialogue);
  t.Op("ToggleBool", &ParameterBehaviour::ToggleBool);
  t.Op("OpenColorPicker", &ParameterBehaviour::OpenColorPicker);
}

void ParameterBehaviour::Start() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  AddEntries();
}

// One entry per parameter, each at sibling index 0; the separator goes on the first one
// only.
void ParameterBehaviour::AddEntries() {
  if (!physicalBehaviour) return;
  auto& list = physicalBehaviour->contextButtons;
  bool first = true;
  auto entry = [&](const std::string& text, const char* operation) {
    StartButtons b;
    b.buttonText = text;
    b.customSiblingIndex = true;
    b.siblingIndex = 0;
    b.createBorder = first;
    first = false;
    b.onClick.AddPersistent(this, operation);
    return b;
  };
  if (hasFloatParameter) {
    // The number entry goes to the front of the list, the other three are appended.
    list.insert(list.begin(), entry("Change " + floatChangingText, "OpenFloatDialogue"));
    AddNumberInput();
  }
  if (hasStringParameter) list.push_back(entry("Change " + stringChangingText, "OpenStringDialogue"));
  if (hasBoolParameter) {
    StartButtons b = entry(GetBoolButtonText(), "ToggleBool");
    // Copied before the entry is moved into the list. RefreshBoolButton takes a filled copy as the
    // sign that a switch entry exists.
    boolButtonClick = b.onClick;
    list.push_back(std::move(b));
  }
  if (hasColorParameter) {
    if (!randomStartColors.empty())
      ChangeColor(randomStartColors[engine::Random::Range(0, static_cast<int>(randomStartColors.size()))]);
    // Read after the random pick, so cancelling the picker goes back to the colour the object
    // started with.
    prevColor = ShownColor();
    list.push_back(entry("Change " + colorChangingText, "OpenColorPicker"));
  }
}

void ParameterBehaviour::AddNumberInput() {
  const auto& addInput = LogicPorts::AddNumberInput();
  // Without a socket host or a filled hook the number is left to the menu and to direct calls.
  if (!logicComponent || !addInput) return;
  engine::Ref<ParameterBehaviour> self = this;
  addInput(*logicComponent, socketScale, [self](float number) {
    if (self) self->SetFloatDirectly(number);
  });
}

bool ParameterBehaviour::TryParseNumber(const std::string& text, float& out) { return ParseNumberText(text, out); }

float ParameterBehaviour::Clamp(float value) const {
  // With the default bounds of 1 and -1, 0.2 becomes 1 and 5000 stays 5000.
  if (value < minValue) return minValue;
  if (maxValue != -1 && value > maxValue) return maxValue;
  return value;
}

void ParameterBehaviour::RefreshBombTimer() {
  if (bombBehaviour) bombBehaviour->UpdateTimerValue();
}

// A text that is not a number changes nothing: the value keeps within its bounds.
void ParameterBehaviour::ChangeFloat() {
  if (!DialogueManager::Instance) return;
  float value = 0;
  if (!TryParseNumber(DialogueManager::Instance->GetValueFromInputField(), value)) return;
  // The bomb timer and the listeners come after the store because both work from the clamped
  // value.
  _float = Clamp(value);
  RefreshBombTimer();
  onFloatChanged.Invoke();
}

void ParameterBehaviour::SetFloatDirectly(float value) {
  _float = Clamp(value);
  RefreshBombTimer();
  onFloatChanged.Invoke();
}

void ParameterBehaviour::ChangeString() {
  if (!DialogueManager::Instance) return;
  // Any text is taken, an empty one too. There is no change event for it; only the display text is
  // updated.
  _string = DialogueManager::Instance->GetValueFromInputField();
  TrySetDisplay();
}

void ParameterBehaviour::TrySetDisplay() {
  if (stringDisplayText) stringDisplayText->text = _string;
}

void ParameterBehaviour::SetBool(bool value) {
  _bool = value;
  // The label is renewed before the listeners run, and both happen even when the value is the same
  // as before.
  RefreshBoolButton();
  onBoolChanged.Invoke(_bool);
}

std::string ParameterBehaviour::GetBoolButtonText() const {
  // The label names what a click will do, not the present state: a switch that is on reads "Set
  // Active off".
  return "Set " + boolChangingText + (_bool ? " off" : " on");
}

void ParameterBehaviour::RefreshBoolButton() {
  if (!physicalBehaviour || boolButtonClick.persistentCalls().empty()) return;
  for (auto& b : physicalBehaviour->contextButtons) {
    const auto& calls = b.onClick.persistentCalls();
    // The list also holds entries of other components, so the own one is known by its single call:
    // this object as target and "ToggleBool" as operation.
    if (calls.size() == 1 && calls[0].target.get() == this && calls[0].operation == "ToggleBool")
      b.buttonText = GetBoolButtonText();
  }
}

engine::Color ParameterBehaviour::ShownColor() const {
  // The same order as in ChangeColor, so the colour read is that of the target which gets painted.
  if (spriteToChangeColor) return spriteToChangeColor->color;
  if (imageToChangeColor) return imageToChangeColor->color;
  if (lightToChangeColor) return lightToChangeColor->color;
  return _color;
}

void ParameterBehaviour::ChangeColor(engine::Color color) {
  _color = color;
  if (spriteToChangeColor) spriteToChangeColor->color = color;
  else if (imageToChangeColor) imageToChangeColor->color = color;
  else if (lightToChangeColor) lightToChangeColor->color = color;
  if (setColorInDestruction && destructionBehaviour) destructionBehaviour->changedParticleColor = color;
  // Children are painted directly and not through their own ChangeColor, so their images, lights,
  // events and further children are left alone.
  for (auto& child : childSpriteRenders) {
    if (!child) continue;
    if (child->spriteToChangeColor) child->spriteToChangeColor->color = color;
    child->_color = color;
  }
  onColorChanged.Invoke();
}

void ParameterBehaviour::ConfirmPreviousColor() {
  // From here on a cancel returns to this colour, for the children as well.
  prevColor = _color;
  for (auto& child : childSpriteRenders)
    if (child) child->prevColor = child->_color;
}

void ParameterBehaviour::OpenFloatDialogue() {
  DialogueManager* d = DialogueManager::Instance;
  if (!d) return;
  engine::Ref<ParameterBehaviour> self = this;
  // The second callback is empty: cancelling leaves the number as it was, since nothing is written
  // before Apply.
  d->ConfigureButtons([self] { if (self) self->ChangeFloat(); }, {});
  d->ShowDialogue(DialogueType::InputField, "Enter a " + floatChangingText, true, true, "Apply", "Cancel",
                  NumberText(_float));
  d->SetInputContentType(engine::ContentType::DecimalNumber);
  d->SetInputCharacterLimit(maxCharacterAmount);
}

void ParameterBehaviour::OpenStringDialogue() {
  DialogueManager* d = DialogueManager::Instance;
  if (!d) return;
  engine::Ref<ParameterBehaviour> self = this;
  d->ConfigureButtons([self] { if (self) self->ChangeString(); }, {});
  d->ShowDialogue(DialogueType::InputField, "Enter a " + stringChangingText, true, true, "Apply", "Cancel", _string);
  d->SetInputContentType(engine::ContentType::Standard);
  d->SetInputCharacterLimit(maxCharacterAmount);
}

void ParameterBehaviour::ToggleBool() { SetBool(!_bool); }

void ParameterBehaviour::OpenColorPicker() {
  ColorPickerManager* picker = ColorPickerManager::Instance;
  if (!picker) return;
  engine::Ref<ParameterBehaviour> self = this;
  // The picker's colours are applied straight to the object, so cancelling has to paint prevColor
  // back; that raises the change event again.
  picker->OpenPicker([self](engine::Color c) { if (self) self->ChangeColor(c); }, _color);
  picker->ConfigureButtons([self] { if (self) self->ConfirmPreviousColor(); },
                           [self] { if (self) self->ChangeColor(self->prevColor); });
}

}  // namespace game
