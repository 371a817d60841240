#pragma once
#include <exception>
#include <functional>
#include <sstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string stackTrace;  // filled for errors and exceptions
};

// The engine log. Thread-safe; subscribers run on the thread that logged, under the
// log's lock (a subscriber may log again, which reaches the other subscribers too).
class Log {
 public:
  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Exception(const std::exception& e, const std::string& context = {});
  static void Write(LogLevel level, const std::string& message);

  using Listener = std::function<void(const LogEntry&)>;
  static uint64_t Subscribe(Listener listener);
  static void Unsubscribe(uint64_t id);
  // Echo to standard error (on by default).
  static void SetEcho(bool echo);
  static std::string CaptureStack(int skip = 0);
  static const char* LevelName(LogLevel level);
};

// Collects log entries for the span of its life; tests read what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  bool Contains(LogLevel level, const std::string& fragment) const;
  bool Contains(const std::string& fragment) const;
  size_t Count(LogLevel level) const;
  std::vector<LogEntry> entries() const;
  void Clear();

 private:
  struct Store {
    std::mutex mutex;
    std::vector<LogEntry> entries;
  };
  std::shared_ptr<Store> store_ = std::make_shared<Store>();
  uint64_t id_;
};

}  // namespace engine
