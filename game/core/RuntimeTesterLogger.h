#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"

namespace game {

// Records the engine's log, from any thread, in a bounded buffer behind a header that
// describes the run and the device, so that a tester can save it to a file and send it
// through the share sheet. The file is temporary: it goes once sharing has finished.
class RuntimeTesterLogger : public engine::Behaviour {
 public:
  bool includeStackTrace = true;
  int capacityBytes = 524288;  // UTF-8 bytes
  int trimBytes = 131072;      // least room a trim makes
  std::string shareSubject = "Tester Log";
  std::string shareText;
  // Real seconds; for share sheets that cannot report back.
  float fallbackDeleteDelay = 10.0f;
  std::vector<std::string> lines;  // oldest first
  // Each entry weighs its UTF-8 bytes plus one for its line break.
  int currentBytes = 0;
  std::string lastTempPath;

  // The recording logger: the first live one wins, later ones stay idle.
  static inline RuntimeTesterLogger* instance = nullptr;
  // The local wall clock behind stamps and file names; tests fix it.
  static inline std::function<std::chrono::system_clock::time_point()> localClock;

  RuntimeTesterLogger();
  // A copy starts with an empty buffer of its own: the entries belong to the run that
  // recorded them.
  RuntimeTesterLogger(const RuntimeTesterLogger& other);
  RuntimeTesterLogger& operator=(const RuntimeTesterLogger&) = delete;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  static void Note(const std::string& msg);
  static void SaveAndShareNow(const std::string& extraInfo = {});
  void ShareNow(const std::string& extraInfo);
  void Append(const std::string& line);
  void TrimBuffer(int incoming);
  static std::string Stamp(const std::string& tag, const std::string& msg);
  void AddHeader();
  void TryDeleteTemp();

 private:
  void OnLog(const engine::LogEntry& entry);
  void TrimLocked(int incoming);
  std::string JoinForShare(const std::string& extraInfo);
  engine::Routine SaveAndShare(std::string extraInfo);

  std::mutex linesLock_;
  uint64_t subscription_ = 0;
};

}  // namespace game
