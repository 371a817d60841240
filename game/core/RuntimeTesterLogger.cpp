/*
 * Collects engine log entries in one size-limited buffer and, on request, sends them out as a
 * temporary text file. The first component to reach Awake claims `instance` and subscribes to the
 * log; entries then pass through OnLog, Stamp and Append. Logging can happen on any thread, so
 * access to the buffer goes through `linesLock_`. The static entry points act on `instance` and do
 * nothing without one. SaveAndShare joins the buffer, writes the file and records its path in
 * `lastTempPath`, which TryDeleteTemp uses for cleanup after sharing, on destruction or on quit.
 */
#include "game/core/RuntimeTesterLogger.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/EngineVersion.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"
#include "game/core/Utility.h"

namespace game {

namespace {
constexpr const char* kProductName = "Brellow";
#ifdef NDEBUG
constexpr const char* kBuildId = "release";
#else
constexpr const char* kBuildId = "debug";
#endif
// One more than the longest fixed labels, "Local Time" and "persistent", which have 10 characters
// each.
constexpr size_t kLabelWidth = 11;
// Initial capacity only, to spare early reallocations; the real limit is counted in bytes.
constexpr size_t kReservedLines = 2048;

std::chrono::system_clock::time_point Now() {
  // Calling an empty std::function throws, so the override is tested first.
  return RuntimeTesterLogger::localClock ? RuntimeTesterLogger::localClock() : std::chrono::system_clock::now();
}

// Local time in strftime's `format`, with ".fff" milliseconds when asked.
std::string LocalTime(const char* format, bool millis) {
  auto now = Now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // Stamps are made on whichever thread logs, so this fills a local struct instead of the static
  // one that localtime shares.
  localtime_r(&seconds, &local);
  char buf[64];
  // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the string
  // is built from the returned length.
  size_t n = std::strftime(buf, sizeof buf, format, &local);
  std::string out(buf, n);
  if (millis) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char frac[8];
    // A clock before the epoch gives a negative remainder: -250 becomes 750 and prints as ".750".
    std::snprintf(frac, sizeof frac, ".%03d", static_cast<int>(ms < 0 ? ms + 1000 : ms));
    out += frac;
  }
  return out;
}

std::string HeaderLine(std::string label, const std::string& value) {
  // The max keeps resize from cutting a label longer than the column; "RAM" gets eight spaces.
  label.resize(std::max(label.size(), kLabelWidth), ' ');
  return label + ": " + value + "\n";
}

const char* TagOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info: return "LOG";
    case engine::LogLevel::Warning: return "WARNING";
    case engine::LogLevel::Error: return "ERROR";
    case engine::LogLevel::Exception: return "EXCEPTION";
  }
  return "LOG";
}

// Append and TrimLocked must both count with this, or `currentBytes` drifts from the buffer. "abc"
// weighs 4.
int Weight(const std::string& line) { return static_cast<int>(line.size()) + 1; }
}  // namespace

RuntimeTesterLogger::RuntimeTesterLogger() { lines.reserve(kReservedLines); }

// The temp path and the subscription are left out too, so destroying a copy neither deletes the
// original's file nor ends its recording.
RuntimeTesterLogger::RuntimeTesterLogger(const RuntimeTesterLogger& other)
    : engine::Behaviour(other),
      includeStackTrace(other.includeStackTrace),
      capacityBytes(other.capacityBytes),
      trimBytes(other.trimBytes),
      shareSubject(other.shareSubject),
      shareText(other.shareText),
      fallbackDeleteDelay(other.fallbackDeleteDelay) {
  lines.reserve(kReservedLines);
}

void RuntimeTesterLogger::Reflect(engine::ComponentType& t) {
  t.Op("ShareNow", &RuntimeTesterLogger::ShareNow);
}

void RuntimeTesterLogger::Awake() {
  if (instance) return;
  instance = this;
  subscription_ = engine::Log::Subscribe([this](const engine::LogEntry& entry) { OnLog(entry); });
  AddHeader();
}

void RuntimeTesterLogger::OnDestroy() {
  // An idle duplicate must not unsubscribe or clear the logger that is recording.
  if (instance != this) return;
  // After this returns no logging thread is inside OnLog any more.
  engine::Log::Unsubscribe(subscription_);
  instance = nullptr;
  TryDeleteTemp();
}

void RuntimeTesterLogger::OnApplicationQuit() { TryDeleteTemp(); }

// Runs on the logging thread. Nothing may log while holding `linesLock_`, because the entry would
// come back here and Append would lock the same non-recursive mutex again.
void RuntimeTesterLogger::OnLog(const engine::LogEntry& entry) {
  std::string message = entry.message;
  bool traced = entry.level != engine::LogLevel::Info;
  if (traced && includeStackTrace && !entry.stackTrace.empty()) message += "\n" + entry.stackTrace;
  Append(Stamp(TagOf(entry.level), message));
}

void RuntimeTesterLogger::Note(const std::string& msg) {
  if (instance) instance->Append(Stamp("NOTE", msg));
}

void RuntimeTesterLogger::SaveAndShareNow(const std::string& extraInfo) {
  if (instance) instance->StartCoroutine(instance->SaveAndShare(extraInfo));
}

// The component it is called on does not matter: the recording instance does the sharing.
void RuntimeTesterLogger::ShareNow(const std::string& extraInfo) { SaveAndShareNow(extraInfo); }

// The size check and the insertion share one lock, so concurrent loggers never push the
// buffer over its budget.
void RuntimeTesterLogger::Append(const std::string& line) {
  int incoming = Weight(line);
  std::lock_guard lock(linesLock_);
  if (currentBytes + incoming > capacityBytes) TrimLocked(incoming);
  lines.push_back(line);
  currentBytes += incoming;
}

// For callers that do not hold the lock; Append already does and calls TrimLocked directly.
void RuntimeTesterLogger::TrimBuffer(int incoming) {
  std::lock_guard lock(linesLock_);
  TrimLocked(incoming);
}

void RuntimeTesterLogger::TrimLocked(int incoming) {
  if (lines.empty()) return;
  // Frees a whole block so that a full buffer is not trimmed again for each new line. By default a
  // 100-byte entry lowers the target to 524288 - 131072 = 393216; one weighing 200000 lowers it to
  // 324288.
  int target = std::max(capacityBytes - std::max(trimBytes, incoming), 0);
  int removed = 0;
  size_t count = 0;
  while (count < lines.size() && currentBytes - removed > target) removed += Weight(lines[count++]);
  // Whole entries go, oldest first, in a single erase, so the remaining ones shift only once.
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
  currentBytes = std::max(0, currentBytes - removed);
}

// Gives, for example, "[14:05:09.042][NOTE] text".
std::string RuntimeTesterLogger::Stamp(const std::string& tag, const std::string& msg) {
  return "[" + LocalTime("%H:%M:%S", true) + "][" + tag + "] " + msg;
}

void RuntimeTesterLogger::AddHeader() {
  engine::IDeviceInfo& device = engine::Platform::DeviceInfo();
  std::string header = "===== TEST SESSION START =====\n";
  header += HeaderLine("Local Time", LocalTime("%Y-%m-%d %H:%M:%S", true));
  header += HeaderLine("App", std::string(kProductName) + " v" + Utility::GetGameVersion() + " (" +
                                  kBuildId + ")");
  header += HeaderLine(engine::kEngineName, engine::kEngineVersion);
  header += HeaderLine("Platform", device.platform());
  header += HeaderLine("Device", device.deviceModel());
  header += HeaderLine("OS", device.operatingSystem());
  header += HeaderLine("CPU / GPU", device.processorType() + " / " + device.graphicsDeviceName());
  header += HeaderLine("RAM", std::to_string(device.systemMemorySize()) + " MB");
  header += HeaderLine("persistent", engine::Paths::persistentDataPath());
  header += "================================\n";
  // The header is a single entry, so a trim keeps or drops it whole.
  Append(header);
}

std::string RuntimeTesterLogger::JoinForShare(const std::string& extraInfo) {
  // The lock ends with this method, before the file is written, so a write error can be logged and
  // recorded.
  std::lock_guard lock(linesLock_);
  if (!extraInfo.empty()) lines.push_back(Stamp("EXTRA", extraInfo));
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += "\n";
    joined += lines[i];
  }
  return joined;
}

// `extraInfo` is taken by value because the coroutine can outlive the caller's string.
engine::Routine RuntimeTesterLogger::SaveAndShare(std::string extraInfo) {
  std::string text = JoinForShare(extraInfo);
  std::filesystem::path path =
      std::filesystem::path(engine::Paths::persistentDataPath()) / ("tmp_tester_log_" + LocalTime("%Y%m%d_%H%M%S", false) + ".txt");
  if (engine::Status written = engine::Files::WriteText(path, text); !written) {
    engine::Log::Error("Failed to write log file: " + written.error());
    co_return;
  }
  lastTempPath = path.string();

  engine::IShareSheet& sheet = engine::Platform::ShareSheet();
  if (!sheet.isAvailable()) {
    // Without a sheet no callback will delete the file, so a timer does.
    co_await engine::wait::SecondsRealtime(fallbackDeleteDelay);
    TryDeleteTemp();
    co_return;
  }
  // The sheet may answer after this component is gone, so the callback tests a Ref instead of
  // using `this`. The file goes whatever the result.
  engine::Ref<RuntimeTesterLogger> self = this;
  try {
    sheet.Share({{lastTempPath}, shareSubject, shareText}, [self](bool, const std::string&) {
      if (self) self->TryDeleteTemp();
    });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Share failed: ") + e.what());
    TryDeleteTemp();
  }
}

void RuntimeTesterLogger::TryDeleteTemp() {
  // An empty path means no file is pending, which lets the callback, OnDestroy and quit all call
  // this in any order.
  if (lastTempPath.empty()) return;
  std::error_code ec;
  // The error_code overloads report failure without throwing, and a file that is already gone
  // raises no warning.
  if (std::filesystem::exists(lastTempPath, ec) && !std::filesystem::remove(lastTempPath, ec))
    engine::Log::Warning("Temp log delete failed: " + ec.message());
  // Forgotten even after a failed delete, so each file gets one attempt.
  lastTempPath.clear();
}

}  // namespace game
