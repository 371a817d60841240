/*
 * Asks for a code through the shared dialogue and raises the access event when it matches. OnPress
 * only opens the dialogue; its confirm button starts ValidatePassword, which reads the field,
 * waits, then reports by text and sound. A lock that needs no password raises the event at once.
 */
#include "game/items/devices/CodelockBehaviour.h"

#include <algorithm>
#include <cctype>

#include "engine/object/ComponentRegistry.h"
#include "game/core/DialogueManager.h"

namespace game {

namespace {
// Takes unsigned char because tolower is undefined for negative values other than EOF.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

void CodelockBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("PopupDialogue", &CodelockBehaviour::PopupDialogue);
  t.Op("OnPress", &CodelockBehaviour::OnPress);
}

void CodelockBehaviour::Say(const std::string& text) {
  if (informationText) informationText->text = text;
}

void CodelockBehaviour::Play(const engine::AudioClip::Ptr& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void CodelockBehaviour::OnPress() {
  if (noPasswordRequired) {
    onAccesGranted.Invoke();
    return;
  }
  DialogueManager* d = DialogueManager::Instance;
  if (!d) return;
  // The button may be pressed after the lock is gone, so the callback checks this reference
  // instead of using a raw pointer.
  engine::Ref<CodelockBehaviour> self = this;
  d->ConfigureButtons([self] { if (self) self->StartCoroutine(self->ValidatePassword()); }, {});
  d->ShowDialogue(DialogueType::InputField, dialogueText, true, true, "Apply", "Cancel", "");
  d->SetInputCharacterLimit(static_cast<int>(rightPassword.size()));
}

engine::Routine CodelockBehaviour::ValidatePassword() {
  // Read before the first wait, so what happens to the field during the delay can't change the
  // attempt.
  std::string entered = DialogueManager::Instance ? DialogueManager::Instance->GetValueFromInputField() : "";
  Say("Validating...");
  co_await engine::wait::SecondsRealtime(1.5f);
  if (Lower(entered) == Lower(rightPassword)) {
    Say("Access granted");
    Play(rightPasswordSound);
    onAccesGranted.Invoke();
    co_return;
  }
  Say("Wrong password");
  Play(wrongPasswordSound);
  co_await engine::wait::SecondsRealtime(2);
  // Only a refusal is wiped after two seconds; "Access granted" stays on display.
  Say("");
}

void CodelockBehaviour::PopupDialogue() {
  DialogueManager* d = DialogueManager::Instance;
  if (!d) return;
  d->ConfigureButtons({}, {});
  d->ShowDialogue(DialogueType::Information, popupDialogueText, false, true, "Apply", "Close", "Untitled");
}

}  // namespace game
