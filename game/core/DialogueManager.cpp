#include "game/core/DialogueManager.h"

namespace game {

void DialogueManager::Awake() {
  if (isInstance) Instance = this;
}

void DialogueManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DialogueManager::ConfigureButtons(std::function<void()> posButtonEvent, std::function<void()> negButtonEvent) {
  actions_ = {std::move(posButtonEvent), std::move(negButtonEvent)};
}

void DialogueManager::ShowDialogue(DialogueType type, const std::string& message, bool posButton, bool negButton,
                                   const std::string& posButtonText, const std::string& negButtonText,
                                   const std::string& inputfieldPreviewText) {
  dialogueType = type;
  text = message;
  buttonsShown = {posButton, negButton};
  buttonsText = {posButtonText, negButtonText};
  inputText = type == DialogueType::InputField ? inputfieldPreviewText : std::string();
  isOpen = true;
}

void DialogueManager::Click(int button) {
  if (button < 0 || button > 1 || !isOpen || !buttonsShown[button]) return;
  // The actions bound when the click began run, even if one of them rebinds the buttons.
  auto action = actions_[button];
  if (action) action();
  CloseDialogue();
}

}  // namespace game
