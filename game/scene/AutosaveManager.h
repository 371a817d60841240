#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AutosaveSettings.h"
#include "game/scene/AutoSaveData.h"

namespace game {

class PhysicalBehaviour;

// The scene's autosave service: the whole scene goes into an autosave file on a timer of
// game time, when the app goes to the background and when it quits; only the newest few
// files stay. Never saves in the map editor's scene.
class AutosaveManager : public engine::Behaviour, public AutosaveSettings {
 public:
  static constexpr float kMinIntervalSeconds = 10.0f;
  static constexpr const char* kEditorSceneName = "Editor";
  static constexpr int kThumbnailWidth = 640;
  static constexpr int kThumbnailHeight = 384;
  static constexpr int kThumbnailQuality = 80;
  static constexpr double kPauseSaveDelaySeconds = 0.1;  // real time

  float saveIntervalSeconds = 300.0f;  // game time between timed saves
  int32_t maxAutosaveFiles = 6;
  engine::Ref<engine::CanvasGroup> autosaveIcon;
  float autosaveIconDuration = 1.0f;  // real time

  static constexpr const char* AutosaveFolderName = "Autosaves";
  static constexpr const char* AutosaveEnding = ".bautosave";

  std::string autosaveFolderPath;
  float pauseSaveCooldownSeconds = 60.0f;  // real time
  // Real time since the app started at which the last pause autosave was scheduled.
  float lastPauseSaveTime = 0.0f;
  bool isEditorScene = false;

  // For tests: the local clock that names the files.
  static inline std::function<std::chrono::system_clock::time_point()> localClock;

  static AutosaveManager* Instance() { return instance_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void StartAutosave();
  void StopAutosave();
  bool isAutosaveRunning() const { return static_cast<bool>(autosaveCoroutine_); }
  // Writes one autosave now; a failure of the contraption writer or the file is returned.
  engine::Status Save();
  void SaveOnExit();
  engine::Result<AutoSaveData> CollectSaveData();
  // The whole scene as one contraption, also for the map editor.
  engine::Result<ContraptionData> CollectAllItems(engine::Vec3& center, std::vector<PhysicalBehaviour*>& objectsArray);
  std::string MakeThubmnail();
  void ManageAutosaveFiles();
  // Whether the file reads as an autosave the menu can list.
  static bool IsReadableAutosave(const std::string& file);
  // "autosave_yyyy-MM-dd_HH-mm-ss.bautosave" for the local time now.
  static std::string FileNameNow();

  // All safe without a service in the scene, as are the setters of AutosaveSettings.
  static float GetAutosaveInterval();
  static int32_t GetAutosaveLimit();
  static void SetShowIndicator(bool show) { ShowAutosaveIcon = show; }
  static bool GetShowIndicator() { return ShowAutosaveIcon; }

 protected:
  void ApplyAutosaveEnabled(bool value) override;
  void ApplyAutosaveInterval(float minutes) override;
  void ApplyAutosaveLimit(int32_t count) override;

 private:
  engine::Routine TimedSaves();
  engine::Routine ShowIndicator();
  engine::Routine DelayedPauseSave();
  static inline AutosaveManager* instance_ = nullptr;
  engine::Coroutine autosaveCoroutine_;
};

}  // namespace game
