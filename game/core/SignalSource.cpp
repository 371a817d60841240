/*
 * Turns a press, a menu action or a power change into a signal. SetPower and the bound button go
 * through TurnSignal, which applies the cooldown, updates the output socket and indicator, and
 * then hands over to SignalAPI for the cables. The context menu holds one entry of this source,
 * which OfferEntry swaps between binding and unbinding.
 */
#include "game/core/SignalSource.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "game/core/LogicPorts.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/SignalAPI.h"
#include "game/core/UIButtonsManager.h"
#include "game/core/UIGameButtonBehaviour.h"

namespace game {

namespace {
void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

// The member list is written by hand, so a new field must be added here and in the assignment. The
// cooldown flag is left out because its coroutine is not copied, and nothing would clear the flag
// in the copy.
SignalSource::SignalSource(const SignalSource& other)
    : engine::Behaviour(other),
      physicalBehaviour(other.physicalBehaviour),
      isActivated(other.isActivated),
      indicator(other.indicator),
      createBindButton(other.createBindButton),
      parameterBehaviour(other.parameterBehaviour),
      logicComponent(other.logicComponent),
      socketScaleFactor(other.socketScaleFactor),
      bindButton_(other.bindButton_),
      output_(other.output_) {}

// Unlike the constructor, assignment leaves this object's own button, cooldown and starting text
// as they are.
SignalSource& SignalSource::operator=(const SignalSource& other) {
  engine::Behaviour::operator=(other);
  physicalBehaviour = other.physicalBehaviour;
  isActivated = other.isActivated;
  indicator = other.indicator;
  createBindButton = other.createBindButton;
  parameterBehaviour = other.parameterBehaviour;
  logicComponent = other.logicComponent;
  socketScaleFactor = other.socketScaleFactor;
  bindButton_ = other.bindButton_;
  output_ = other.output_;
  return *this;
}

// OfferEntry stores these names as strings, so a renamed operation must change in both places.
// "BindButton" maps to the variant without arguments.
void SignalSource::Reflect(engine::ComponentType& t) {
  t.Op("TurnSignal", &SignalSource::TurnSignal);
  t.Op("BindButton", &SignalSource::BindFromMenu);
  t.Op("UnbindButton", &SignalSource::UnbindButton);
}

void SignalSource::Awake() {
  if (createBindButton) {
    // The starting text is kept so that BindButton can tell whether the text was changed since.
    if (parameterBehaviour) startBindText_ = parameterBehaviour->_string;
    OfferEntry("Bind button", "BindButton");
  }
  EnsureOutput();
}

void SignalSource::OnDestroy() {
  UIButtonsManager* manager = UIButtonsManager::Instance;
  if (!createBindButton || !bindedButton || !manager) return;
  auto& bound = manager->bindedButtons;
  // The button is released only if the manager still lists it.
  if (std::find(bound.begin(), bound.end(), bindedButton) != bound.end()) manager->UnbindButton(bindedButton.get());
}

void SignalSource::TurnSignal(bool oneTimeActivation) {
  if (isCooldown_) return;
  // Coroutines need an active, enabled object; without one no cooldown starts and signals are not
  // spaced out.
  if (gameObject()->activeSelf() && isActiveAndEnabled()) cooldownCoroutine_ = StartCoroutine(Cooldown());
  // The output may not have been possible in Awake, so creation is tried again before sending.
  EnsureOutput();
  if (oneTimeActivation) {
    Send(true);
    SetShown(indicator.get(), true);
    if (isActiveAndEnabled()) StartCoroutine(EndPulse());
  } else {
    // Only a toggle changes isActivated; a pulse leaves it alone.
    isActivated = !isActivated;
    Send(isActivated);
    SetShown(indicator.get(), isActivated);
  }
  SignalAPI::CreateSignal(physicalBehaviour.get(), oneTimeActivation, false);
}

// A request for the current state sends nothing. Without breakCooldown, a change asked for during
// the cooldown is dropped and the state stays as it was.
void SignalSource::SetPower(bool value, bool breakCooldown) {
  if (breakCooldown && cooldownCoroutine_) {
    StopCoroutine(cooldownCoroutine_);
    cooldownCoroutine_ = {};
    // The stopped routine never reaches its own reset, so the flag is cleared here; otherwise
    // TurnSignal would keep refusing.
    isCooldown_ = false;
  }
  if (value != isActivated) TurnSignal(false);
}

void SignalSource::EnsureOutput() {
  const auto& addOutput = LogicPorts::AddBoolOutput();
  // An existing output is kept, so repeated calls add no second socket.
  if (output_ || !logicComponent || !addOutput) return;
  output_ = addOutput(*logicComponent, socketScaleFactor);
}

void SignalSource::Send(bool state) {
  const auto& send = LogicPorts::SendBool();
  if (output_ && send) send(*output_, state);
}

void SignalSource::BindButton(UIButtonsContent* readyContent) {
  UIButtonsManager* manager = UIButtonsManager::Instance;
  if (!manager) return;
  // The callback holds a Ref, so a press after the source is destroyed does nothing.
  engine::Ref<SignalSource> self = this;
  manager->BindButton(this, [self] {
    if (self) self->TurnSignal(false);
  }, readyContent);
  // No button is assigned in this method, so the field is checked after the manager's call; if it
  // is empty, the menu keeps its current entry.
  if (!bindedButton) return;
  if (parameterBehaviour) {
    if (parameterBehaviour->_string != startBindText_)
      manager->ChangeButtonText(bindedButton.get(), parameterBehaviour->_string);
    manager->ChangeButtonColor(bindedButton.get(), parameterBehaviour->_color);
  }
  OfferEntry("Unbind button", "UnbindButton");
}

void SignalSource::UnbindButton() {
  if (UIButtonsManager* manager = UIButtonsManager::Instance; manager && bindedButton)
    manager->UnbindButton(bindedButton.get());
  bindedButton = nullptr;
  OfferEntry("Bind button", "BindButton");
}

void SignalSource::ConnectButtonParameters(engine::Text* label, engine::Image* image) {
  if (!parameterBehaviour) return;
  parameterBehaviour->stringDisplayText = label;
  parameterBehaviour->imageToChangeColor = image;
}

// The entry calls back by operation name, so that two sources' entries never compare
// equal and a copied object's entry calls its own source.
void SignalSource::OfferEntry(const std::string& text, const std::string& operation) {
  PhysicalBehaviour* physical = physicalBehaviour.get();
  if (!physical) return;
  auto& entries = physical->contextButtons;
  // The old entry is found by comparing it with bindButton_, so it must be erased before that
  // member is rebuilt.
  if (auto it = std::find(entries.begin(), entries.end(), bindButton_); it != entries.end()) entries.erase(it);
  bindButton_ = {};
  bindButton_.buttonText = text;
  bindButton_.customSiblingIndex = true;
  bindButton_.siblingIndex = 0;
  bindButton_.createBorder = true;
  bindButton_.onClick.AddPersistent(this, operation);
  entries.push_back(bindButton_);
}

engine::Routine SignalSource::Cooldown() {
  isCooldown_ = true;
  co_await engine::wait::Seconds(kCooldownSeconds);
  isCooldown_ = false;
}

engine::Routine SignalSource::EndPulse() {
  // Real time lets the pulse end even while game time stands still.
  co_await engine::wait::SecondsRealtime(kPulseSeconds);
  Send(false);
  SetShown(indicator.get(), false);
}

}  // namespace game
