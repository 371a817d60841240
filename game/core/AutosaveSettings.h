#pragma once
#include <cstdint>

namespace game {

// The autosave switches, kept for the life of the app, and the settings screen's way to
// the scene's autosave service, which lies above it. The service (AutosaveManager,
// game/scene) derives from this class, so the switches and setters keep their names
// there, and sets `service` in Awake and clears it in OnDestroy.
class AutosaveSettings {
 public:
  static inline bool AutosaveEnabled = true;
  static inline bool AutosaveOnExit = true;
  static inline bool AutosaveOnPause = true;
  static inline bool ShowAutosaveIcon = true;

  static inline AutosaveSettings* service = nullptr;

  virtual ~AutosaveSettings() = default;

  // All safe without a service in the scene; the switch is kept either way.
  static void SetAutosaveEnabled(bool value);
  static void SetAutosaveInterval(float minutes);
  static void SetAutosaveLimit(int32_t count);

 protected:
  // What the running service does on a change.
  virtual void ApplyAutosaveEnabled(bool value) = 0;
  virtual void ApplyAutosaveInterval(float minutes) = 0;
  virtual void ApplyAutosaveLimit(int32_t count) = 0;
};

}  // namespace game
