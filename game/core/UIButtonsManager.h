#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

class SignalSource;
class UIButtonsContent;
class UIGameButtonBehaviour;

// The on-screen game buttons bound to signal sources, laid out in pages of at most
// buttonsToNewContent buttons. The buttons of a loaded save get pages of their own,
// labelled with the save's name.
class UIButtonsManager : public engine::Behaviour {
 public:
  // An emptied page goes this many real seconds after its last button, so a button
  // bound in the same moment can still take its place.
  static constexpr float kEmptyPageDelay = 0.05f;

  engine::Ref<engine::GameObject> wholeButtonPanel;
  engine::Ref<engine::GameObject> buttonTemplate;
  engine::Ref<engine::GameObject> contentTemplate;
  engine::Ref<engine::GameObject> turnStateButton;
  int32_t buttonsToNewContent = 4;
  int32_t currentContent = 0;
  std::vector<engine::Ref<UIButtonsContent>> contentsList;
  std::vector<engine::Ref<UIGameButtonBehaviour>> bindedButtons;
  engine::Ref<engine::GameObject> nextContentButton;
  engine::Ref<engine::GameObject> prevContentButton;
  engine::Ref<engine::Image> turnButtonImage;
  engine::Color disabledTurnButtonColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
  engine::Color startTurnButtonColor = engine::Color::white();
  // Per save name, how many times its buttons were loaded; clearing the world empties it.
  static inline std::map<std::string, int32_t> bindedSaves;

  static inline UIButtonsManager* Instance = nullptr;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;

  void BindButton(SignalSource* source, std::function<void()> bindAction, UIButtonsContent* readyContent);
  void UnbindButton(UIGameButtonBehaviour* button);
  void BindSaveButtons(const std::vector<SignalSource*>& buttons, const std::string& saveName);
  void DetachButtonFromContent(UIGameButtonBehaviour* button);
  void ChangeButtonText(UIGameButtonBehaviour* button, const std::string& text);
  void ChangeButtonColor(UIGameButtonBehaviour* button, engine::Color color);

  void NextContent();
  void PreviousContent();
  void TurnWholePanel();

  UIButtonsContent* CreateNewContent();
  UIButtonsContent* GetAvailableContent();
  void CloseContents();
  void RefreshDockedButtonsVisibility();
  void FixCurrentContent();

  UIButtonsContent* CurrentPage() const;

 private:
  bool HasRoom(const UIButtonsContent* page) const;
  void ShowPage(int index);
  int IndexOf(const UIButtonsContent* page) const;
  std::string NextSaveLabel(const std::string& saveName);
  engine::Routine RemoveIfEmpty(engine::Ref<UIButtonsContent> page);
  void RemovePage(int index);
};

}  // namespace game
