#include "game/core/DescriptionManager.h"

#include "engine/object/Routine.h"

namespace game {

void DescriptionManager::Awake() { Instance = this; }

void DescriptionManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DescriptionManager::SetShown(const std::string& text, bool shown) {
  if (hideRoutine_) StopCoroutine(hideRoutine_);
  hideRoutine_ = {};
  if (descriptionText) descriptionText->text = text;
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
  if (self->hideRoutine_) self->StopCoroutine(self->hideRoutine_);
  self->hideRoutine_ = self->StartCoroutine(self->HideAfter(seconds));
}

engine::Routine DescriptionManager::HideAfter(float seconds) {
  co_await engine::wait::SecondsRealtime(seconds);
  hideRoutine_ = {};
  HideDescription();
}

}  // namespace game
