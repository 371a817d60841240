#pragma once
#include <memory>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/items/devices/LoreComputerMessageSO.h"
#include "game/items/devices/LoreComputerMessageView.h"

namespace game {

// The window of a lore computer: a list of story messages and the page of the one chosen.
// It opens and closes with a quick scale that runs while the game is paused.
class LoreComputer : public engine::Behaviour {
 public:
  static constexpr float kScaleSeconds = 0.2f;

  std::shared_ptr<LoreComputerMessagesDatabase> database;
  engine::Ref<engine::GameObject> computerUI;
  engine::Ref<engine::GameObject> messagePrefab;
  engine::Ref<engine::Transform> messagesContent;
  engine::Color clickedMessageColor{0.45f, 0.75f, 0.45f, 1};
  engine::Ref<engine::Text> pageDateText;
  engine::Ref<engine::Text> pageAuthorText;
  engine::Ref<engine::Text> pageMessageText;
  engine::Ref<engine::ScrollRect> pageScrollRect;
  engine::Ref<engine::GameObject> pagePlaceholder;
  engine::Ref<engine::GameObject> pageObject;
  engine::Ref<LoreComputerMessageView> previousMessage;

  static void Reflect(engine::ComponentType& t);
  // The page's first line: the date, and the status when there is one.
  static std::string PageDate(const LoreComputerMessageSO& message);

  bool IsAlreadyOpen() const { return computerUI && computerUI->activeSelf(); }

  void Awake() override;

  void LoadMessages();
  void OpenUI();
  void CloseUI();
  void MinimizePage(bool tryClose);
  void SetupMessagePage(const LoreComputerMessageSO& message, LoreComputerMessageView* view);
  void ClearPreviousMessage();

 private:
  bool PageOpen() const { return pageObject && pageObject->activeSelf(); }
};

}  // namespace game
