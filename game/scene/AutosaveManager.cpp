#include "game/scene/AutosaveManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace game {

void AutosaveManager::Awake() {
  if (instance_ && instance_ != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void AutosaveManager::Start() {
  if (AutosaveEnabled) StartAutosave();
}

void AutosaveManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void AutosaveManager::StartAutosave() {
  StopAutosave();
  autosaveCoroutine_ = StartCoroutine(TimedSaves());
}

void AutosaveManager::StopAutosave() {
  if (autosaveCoroutine_) StopCoroutine(autosaveCoroutine_);
  autosaveCoroutine_ = {};
}

engine::Routine AutosaveManager::TimedSaves() {
  for (;;) {
    co_await engine::wait::Seconds(saveIntervalSeconds);
    Save();
  }
}

void AutosaveManager::Save() { engine::Log::Warning("Autosave is not available yet"); }

void AutosaveManager::SetAutosaveEnabled(bool value) {
  AutosaveEnabled = value;
  if (!instance_) return;
  if (value) instance_->StartAutosave();
  else instance_->StopAutosave();
}

void AutosaveManager::SetAutosaveInterval(float minutes) {
  if (!instance_) return;
  // A NaN from a broken preference would stop timed saves for good.
  float seconds = std::isfinite(minutes) ? minutes * 60.0f : 0.0f;
  instance_->saveIntervalSeconds = std::max(kMinIntervalSeconds, seconds);
  if (AutosaveEnabled) instance_->StartAutosave();
}

float AutosaveManager::GetAutosaveInterval() { return instance_ ? instance_->saveIntervalSeconds / 60.0f : 5.0f; }

void AutosaveManager::SetAutosaveLimit(int32_t count) {
  if (instance_) instance_->maxAutosaveFiles = std::max(count, 1);
}

int32_t AutosaveManager::GetAutosaveLimit() { return instance_ ? instance_->maxAutosaveFiles : 6; }

}  // namespace game
