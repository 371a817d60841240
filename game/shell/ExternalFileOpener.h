#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Result.h"
#include "engine/object/Behaviour.h"

namespace game {

// Takes in mods, saved contraptions and custom maps opened with the game: each arriving
// file is parked in the "Incoming" folder and, once the content caches are ready, placed
// in its own folder under its record's name and listed by whatever the current scene
// shows, with one dialogue telling the result. Lives on a persistent object made before
// the first scene.
class ExternalFileOpener : public engine::Behaviour {
 public:
  static constexpr std::array<const char*, 3> Extensions = {".bmod", ".bsave", ".bmap"};
  static constexpr const char* kObjectName = "ExternalFileOpener";

  // Seconds of real time before which the folder is not looked at again.
  float nextCheckTime = 0.0f;

  static inline ExternalFileOpener* Instance = nullptr;

  static void EarlyInit() {}
  // The load-time hook: the one persistent copy for the run.
  static void CreateInstance();
  static bool IsSupported(const std::string& path);
  static std::string IncomingPath();
  // Names the parked file being installed, until its install has ended.
  static std::string InstallingMarkerPath();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

  // Parks the files the platform says were opened with the game.
  void ConsumeAndroidIntent();
  // Installs one parked file and gives the record's name.
  static engine::Result<std::string> Install(const std::string& file);
  // Copies the file to folder + name + ending, replacing a file there; the name must be
  // a plain file name.
  static engine::Result<std::string> PlaceFile(const std::string& source, const std::string& folder,
                                               const std::string& name, const std::string& ending);
  static void CopyToIncoming(const std::string& source);

 private:
  void CheckIncoming();
  uint64_t openedFilesSubscription_ = 0;
};

}  // namespace game
