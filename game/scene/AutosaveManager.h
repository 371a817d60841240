#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace game {

// The scene's autosave service. So far its switches, interval, file limit and the timed
// routine; writing the file comes with the autosave record.
class AutosaveManager : public engine::Behaviour {
 public:
  static constexpr float kMinIntervalSeconds = 10.0f;

  float saveIntervalSeconds = 300.0f;  // game time between timed saves
  int32_t maxAutosaveFiles = 6;

  // Kept across scenes for the life of the app.
  static inline bool AutosaveEnabled = true;
  static inline bool AutosaveOnExit = true;
  static inline bool AutosaveOnPause = true;
  static inline bool ShowAutosaveIcon = true;

  static AutosaveManager* Instance() { return instance_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void StartAutosave();
  void StopAutosave();
  bool isAutosaveRunning() const { return static_cast<bool>(autosaveCoroutine_); }
  void Save();

  // All safe without a service in the scene.
  static void SetAutosaveEnabled(bool value);
  static void SetAutosaveInterval(float minutes);
  static float GetAutosaveInterval();
  static void SetAutosaveLimit(int32_t count);
  static int32_t GetAutosaveLimit();

 private:
  engine::Routine TimedSaves();
  static inline AutosaveManager* instance_ = nullptr;
  engine::Coroutine autosaveCoroutine_;
};

}  // namespace game
