#pragma once
#include <optional>
#include <string>

namespace game {

// Writes error logs the player can share: one UTF-8 text file per error in the
// persistent "Error Logs" folder, the newest 20 kept.
class ErrorLogger {
 public:
  static constexpr int kKeptLogs = 20;

  // The path of the written file with "/" separators, or none (the failure is logged)
  // when nothing was written. Never throws.
  static std::optional<std::string> SaveErrorLog(const std::string& errorString);
  // Deletes all but the newest 20 logs by creation time (not by name).
  static void CleanupOldLogs();
  static std::string LogsPath();
  // "ErrorLog_yyyyMMdd_HHmmss_fff.txt" for the local time now.
  static std::string NewFileName();
};

}  // namespace game
