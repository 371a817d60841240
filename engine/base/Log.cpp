/*
 * Sends each log entry to standard error and to the subscribed listeners. The convenience calls go
 * through Write, which builds the entry, adds a stack trace for errors and exceptions, then takes
 * the one lock and calls the listeners in the order of their ids. LogCapture is such a listener:
 * it subscribes on construction, gathers entries in a store with its own lock and unsubscribes
 * when destroyed.
 */
#include "engine/base/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  // Recursive because Write holds it while listeners run, and a listener that logs, subscribes or
  // unsubscribes locks it again on the same thread.
  std::recursive_mutex mutex;
  std::map<uint64_t, Log::Listener> listeners;
  uint64_t nextId = 0;
  bool echo = true;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

std::string Log::CaptureStack(int skip) {
  void* frames[48];
  int n = backtrace(frames, 48);
  char** symbols = backtrace_symbols(frames, n);
  std::string out;
  // Frame 0 is this function itself, so the walk starts past it: Write passes a skip of 1, and its
  // trace begins at frame 2, its caller. If the symbol lookup fails, the trace stays empty.
  for (int i = 1 + skip; i < n && symbols; ++i) {
    out += symbols[i];
    out += '\n';
  }
  // The strings lie inside the one block that backtrace_symbols allocated, so only the block is
  // freed.
  free(symbols);
  return out;
}

void Log::Write(LogLevel level, const std::string& message) {
  LogEntry entry{level, message, {}};
  if (level == LogLevel::Error || level == LogLevel::Exception) entry.stackTrace = CaptureStack(1);
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
  auto listeners = s.listeners;  // a listener may unsubscribe while it runs
  for (auto& [id, fn] : listeners) fn(entry);
}

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }
void Log::Exception(const std::exception& e, const std::string& context) {
  Write(LogLevel::Exception, context.empty() ? std::string(e.what()) : context + ": " + e.what());
}

uint64_t Log::Subscribe(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  uint64_t id = ++s.nextId;
  s.listeners[id] = std::move(listener);
  return id;
}

void Log::Unsubscribe(uint64_t id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void Log::SetEcho(bool echo) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

LogCapture::LogCapture() {
  // The listener holds the store weakly. If another listener destroys this capture during a Write,
  // the copied list still calls this one, which then finds no store and does nothing.
  std::weak_ptr<Store> weak = store_;
  id_ = Log::Subscribe([weak](const LogEntry& entry) {
    if (auto s = weak.lock()) {
      std::lock_guard lock(s->mutex);
      s->entries.push_back(entry);
    }
  });
}

LogCapture::~LogCapture() { Log::Unsubscribe(id_); }

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
  std::lock_guard lock(store_->mutex);
  for (auto& e : store_->entries)
    if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(const std::string& fragment) const {
  std::lock_guard lock(store_->mutex);
  for (auto& e : store_->entries)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(store_->mutex);
  size_t n = 0;
  for (auto& e : store_->entries) n += e.level == level;
  return n;
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(store_->mutex);
  return store_->entries;
}

void LogCapture::Clear() {
  std::lock_guard lock(store_->mutex);
  store_->entries.clear();
}

}  // namespace engine
