#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {

enum class DialogueType : int32_t { Information = 0, InputField = 1 };

// The scene's modal dialogue: a message (or a message over a text input) and two buttons
// whose actions the caller binds. It holds no result: the caller's positive action reads
// the input back. The component sits outside the window it shows and hides.
class DialogueManager : public engine::Behaviour {
 public:
  // Opening and closing scale the window over this many seconds of real time, so the
  // dialogue works while the game is paused.
  static constexpr float kAnimationSeconds = 0.25f;

  bool isInstance = true;
  bool isAnimated = false;
  engine::Ref<engine::GameObject> animatedWindow;
  engine::Ref<engine::GameObject> dialogueWindow;
  engine::Ref<engine::Text> informationText;
  engine::Ref<engine::GameObject> inputField;
  engine::Ref<engine::Text> inputFieldInfoText;
  engine::Ref<engine::InputField> inputFieldBehaviour;
  // [0] the positive button, [1] the negative one.
  std::array<engine::Ref<engine::Button>, 2> buttons;
  std::array<engine::Ref<engine::Text>, 2> buttonsText;

  // The registered dialogue; a later registered one replaces it.
  static inline DialogueManager* Instance = nullptr;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;

  // Replaces both buttons' listeners: a click runs the caller's action, then closes. An
  // empty action does nothing.
  void ConfigureButtons(std::function<void()> posButtonEvent, std::function<void()> negButtonEvent);
  // Resets the input's limit and content type, so callers set those afterwards.
  void ShowDialogue(DialogueType dialogueType, const std::string& text, bool posButton, bool negButton,
                    const std::string& posButtonText, const std::string& negButtonText,
                    const std::string& inputfieldPreviewText);
  void SetInputCharacterLimit(int value);  // 0: no limit
  void SetInputContentType(engine::ContentType contentType);
  std::string GetValueFromInputField() const;
  // Leaves the listeners bound; the next ConfigureButtons replaces them.
  void CloseDialogue();

 private:
  void ScaleWindow(float to, std::function<void()> done);
  void Hide();

  engine::TweenHandle windowTween_;
};

}  // namespace game
