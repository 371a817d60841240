#include "game/core/DialogueManager.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include "engine/tween/Tweens.h"

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
void SetActive(engine::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}
void SetText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

void DialogueManager::Reflect(engine::ComponentType& t) { t.Op("CloseDialogue", &DialogueManager::CloseDialogue); }

void DialogueManager::Awake() {
  if (isInstance) Instance = this;
}

void DialogueManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DialogueManager::ConfigureButtons(std::function<void()> posButtonEvent, std::function<void()> negButtonEvent) {
  std::array<std::function<void()>, 2> actions{std::move(posButtonEvent), std::move(negButtonEvent)};
  engine::Ref<DialogueManager> self = this;
  for (int i = 0; i < 2; ++i) {
    engine::Button* button = buttons[i].get();
    if (!button) continue;
    button->onClick.Clear();
    // One listener holds both steps, so a click closes with the close bound when the
    // click began, even when the action rebinds the buttons for a follow-up dialogue.
    button->onClick += [self, action = std::move(actions[i])] {
      if (action) action();
      if (self) self->CloseDialogue();
    };
  }
}

void DialogueManager::ShowDialogue(DialogueType dialogueType, const std::string& text, bool posButton, bool negButton,
                                   const std::string& posButtonText, const std::string& negButtonText,
                                   const std::string& inputfieldPreviewText) {
  SetActive(inputField, false);
  SetActive(informationText.get(), false);
  engine::Text* message = informationText.get();
  if (dialogueType == DialogueType::Information) {
    SetActive(informationText.get(), true);
  } else {
    SetInputCharacterLimit(0);
    SetInputContentType(engine::ContentType::Standard);
    SetActive(inputField, true);
    message = inputFieldInfoText.get();
    if (inputFieldBehaviour) inputFieldBehaviour->SetText(inputfieldPreviewText);
  }
  SetText(message, text);
  // A message that scrolls starts at its top.
  if (message && message->GetComponentInParent<engine::ScrollRect>())
    if (auto* rt = message->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({rt->anchoredPosition().x, 0});
  SetText(buttonsText[0].get(), posButtonText);
  SetText(buttonsText[1].get(), negButtonText);
  SetActive(buttons[0].get(), posButton);
  SetActive(buttons[1].get(), negButton);
  SetActive(dialogueWindow, true);
  if (isAnimated && animatedWindow) {
    animatedWindow->transform()->SetLocalScale({0, 0, 0});
    ScaleWindow(1.0f, nullptr);
  }
}

void DialogueManager::SetInputCharacterLimit(int value) {
  if (inputFieldBehaviour) inputFieldBehaviour->SetCharacterLimit(value);
}

void DialogueManager::SetInputContentType(engine::ContentType contentType) {
  if (inputFieldBehaviour) inputFieldBehaviour->contentType = contentType;
}

std::string DialogueManager::GetValueFromInputField() const {
  return inputFieldBehaviour ? inputFieldBehaviour->text() : std::string();
}

void DialogueManager::CloseDialogue() {
  if (!isAnimated || !animatedWindow) {
    windowTween_.Kill();
    Hide();
    return;
  }
  engine::Ref<DialogueManager> self = this;
  ScaleWindow(0.0f, [self] {
    if (self) self->Hide();
  });
}

// One window tween at a time: a close started while the window still opens (or the
// reverse) takes over from where the scale is, and a finished close cannot hide a
// dialogue opened after it.
void DialogueManager::ScaleWindow(float to, std::function<void()> done) {
  windowTween_.Kill();
  windowTween_ = engine::Tweens::Scale(animatedWindow->transform(), to, kAnimationSeconds)
                     .SetEase(engine::EaseType::Linear)
                     .SetUpdate(engine::UpdateKind::Unscaled);
  if (done) windowTween_.OnComplete(std::move(done));
}

void DialogueManager::Hide() { SetActive(dialogueWindow, false); }

}  // namespace game
