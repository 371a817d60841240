#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/Behaviour.h"

namespace game {

enum class DialogueType : int32_t { Information = 0, InputField = 1 };

// The scene's modal dialogue: a message (or a message over a text input) and two buttons
// whose actions the caller binds. This form keeps what is shown as plain values; the
// window on the interface reads them.
class DialogueManager : public engine::Behaviour {
 public:
  static inline DialogueManager* Instance = nullptr;

  bool isInstance = true;

  // What the window shows.
  bool isOpen = false;
  DialogueType dialogueType = DialogueType::Information;
  std::string text;
  std::array<bool, 2> buttonsShown{};
  std::array<std::string, 2> buttonsText;
  std::string inputText;

  void Awake() override;
  void OnDestroy() override;

  // [0] the positive button, [1] the negative one; a click runs the action, then closes.
  void ConfigureButtons(std::function<void()> posButtonEvent, std::function<void()> negButtonEvent);
  void ShowDialogue(DialogueType type, const std::string& message, bool posButton, bool negButton,
                    const std::string& posButtonText, const std::string& negButtonText,
                    const std::string& inputfieldPreviewText);
  void CloseDialogue() { isOpen = false; }
  // A click on button 0 or 1; ignored while the button is hidden.
  void Click(int button);

 private:
  std::array<std::function<void()>, 2> actions_;
};

}  // namespace game
