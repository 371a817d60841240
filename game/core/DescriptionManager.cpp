/*
 * Passes static calls on to the current instance and does nothing without one. Changes of text and
 * visibility go through SetShown, which cancels the timed hide first, so an old timer cannot blank
 * a newer text.
 */
#include "game/core/DescriptionManager.h"

#include "engine/object/Routine.h"

namespace game {

void DescriptionManager::Awake() {
  Instance = this;
  SetShown("", false);
}

void DescriptionManager::OnDestroy() {
  // Another instance may have taken the slot since; it has to stay.
  if (Instance == this) Instance = nullptr;
}

void DescriptionManager::SetShown(const std::string& text, bool shown) {
  ForcedStopHideCoroutine();
  if (descText) descText->text = text;
  if (descriptionObject) descriptionObject->SetActive(shown);
}

void DescriptionManager::ShowDescription(const std::string& text) {
  if (Instance) Instance->SetShown(text, true);
}

void DescriptionManager::HideDescription() {
  if (Instance) Instance->SetShown("", false);
}

void DescriptionManager::StartHideCoroutine(float seconds) {
  DescriptionManager* self = Instance;
  if (!self) return;
  self->ForcedStopHideCoroutine();
  self->hideCoroutine = self->StartCoroutine(self->HideAfter(seconds));
}

void DescriptionManager::ForcedStopHideCoroutine() {
  if (hideCoroutine) StopCoroutine(hideCoroutine);
  hideCoroutine = {};
}

engine::Routine DescriptionManager::HideAfter(float seconds) {
  co_await engine::wait::SecondsRealtime(seconds);
  // Cleared first, so that SetShown does not stop the coroutine it is called from.
  hideCoroutine = {};
  SetShown("", false);
}

}  // namespace game
