/*
 * Writes one error text to a time-stamped file and then trims the folder. SaveErrorLog makes the
 * folder, writes, checks that the file exists and only then calls CleanupOldLogs, so a failed save
 * deletes no older log. Cleanup problems are logged as warnings and do not change the path
 * returned.
 */
#include "game/scene/ErrorLogger.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace game {

namespace {
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kEmptyText = "[Empty or null error string]";
}  // namespace

std::string ErrorLogger::LogsPath() {
  return (std::filesystem::path(engine::Paths::persistentDataPath()) / "Error Logs").string();
}

std::string ErrorLogger::NewFileName() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps the part below one second, which the time_t value above has dropped. 7 ms
  // appears in the name as "_007".
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  char name[64];
  std::snprintf(name, sizeof name, "ErrorLog_%s_%03d.txt", stamp, static_cast<int>(millis));
  return name;
}

std::optional<std::string> ErrorLogger::SaveErrorLog(const std::string& errorString) {
  std::string folder = LogsPath();
  if (auto made = engine::Files::CreateDirectory(folder); !made) {
    engine::Log::Error("Failed to save error log: " + made.error());
    return std::nullopt;
  }
  std::string file = (std::filesystem::path(folder) / NewFileName()).string();
  // An empty error still gives a log with readable content, the placeholder text.
  std::string content = std::string(kByteOrderMark) + (errorString.empty() ? kEmptyText : errorString);
  if (auto written = engine::Files::WriteAtomic(file, content); !written) {
    engine::Log::Error("Failed to save error log: " + written.error());
    return std::nullopt;
  }
  if (!engine::Files::IsFile(file)) {
    engine::Log::Error("Failed to save error log: file is missing after write - " + file);
    return std::nullopt;
  }
  CleanupOldLogs();
  std::replace(file.begin(), file.end(), '\\', '/');
  return file;
}

void ErrorLogger::CleanupOldLogs() {
  std::string folder = LogsPath();
  if (!engine::Files::IsDirectory(folder)) return;
  auto files = engine::Files::List(folder, "ErrorLog_*.txt");
  if (!files) {
    engine::Log::Warning("Failed to cleanup old error logs: " + files.error());
    return;
  }
  if (files->size() <= kKeptLogs) return;
  std::vector<std::pair<engine::FileTime, std::string>> byAge;
  for (const std::string& file : *files) {
    auto created = engine::Files::CreationTime(file);
    // Without every file's time the order is unknown, so one failure ends the cleanup before
    // anything is deleted.
    if (!created) {
      engine::Log::Warning("Failed to cleanup old error logs: " + created.error());
      return;
    }
    byAge.emplace_back(*created, file);
  }
  // Oldest first; files of equal time keep the order they were listed in.
  std::stable_sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // With 23 logs, i runs over 0, 1 and 2, and the 20 newest stay. Adding to i instead of
  // subtracting from the size avoids unsigned wrap-around. A file that cannot be deleted does not
  // stop the others.
  for (size_t i = 0; i + kKeptLogs < byAge.size(); ++i)
    if (auto deleted = engine::Files::Delete(byAge[i].second); !deleted)
      engine::Log::Warning("Failed to delete old error log: " + deleted.error());
}

}  // namespace game
