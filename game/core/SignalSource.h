#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/UIGameButtonBehaviour.h"
#include "game/core/StartButtons.h"

namespace game {

class LogicComponentBase;
class LogicSocket;
class UIButtonsContent;

// What gives an item's signal: a toggle (the on/off state flips) or a pulse (a short
// "on" that ends by itself). Each signal goes to the output socket, the indicator and
// along the signal cables that start at the object. It can be bound to an on-screen
// game button.
class SignalSource : public engine::Behaviour {
 public:
  // Signals closer together than this many seconds of game time are dropped.
  static constexpr float kCooldownSeconds = 0.05f;
  // A pulse's socket value and indicator fall back after this many real seconds.
  static constexpr float kPulseSeconds = 0.1f;

  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  bool isActivated = false;
  engine::Ref<engine::GameObject> indicator;
  bool createBindButton = false;
  engine::Ref<UIGameButtonBehaviour> bindedButton;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<LogicComponentBase> logicComponent;
  float socketScaleFactor = 0.7f;

  SignalSource() = default;
  // A copy of a live source keeps the copied socket and entry, which now point into the
  // copy, but is bound to no button and not cooling down.
  SignalSource(const SignalSource& other);
  SignalSource& operator=(const SignalSource& other);

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;

  void TurnSignal(bool oneTimeActivation);
  void SetPower(bool value, bool breakCooldown);
  void EnsureOutput();
  // Binds to a new button on `readyContent`, or on a page the button service chooses.
  void BindButton(UIButtonsContent* readyContent);
  void UnbindButton();
  void ConnectButtonParameters(engine::Text* label, engine::Image* image);

  bool isCooldown() const { return isCooldown_; }
  LogicSocket* output() const { return output_.get(); }
  const StartButtons& bindEntry() const { return bindButton_; }

 private:
  void BindFromMenu() { BindButton(nullptr); }
  void OfferEntry(const std::string& text, const std::string& operation);
  void Send(bool state);
  engine::Routine Cooldown();
  engine::Routine EndPulse();

  bool isCooldown_ = false;
  std::string startBindText_;
  StartButtons bindButton_;
  engine::Ref<LogicSocket> output_;
  engine::Coroutine cooldownCoroutine_;
};

}  // namespace game
