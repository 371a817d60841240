#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct FilePickRequest {
  std::string title;
  bool multiple = false;
  // MIME-style types ("image/*", "audio/*", "*/*") or endings (".bsave"); empty = any file.
  std::vector<std::string> types;

  // Whether a file name passes the type filter.
  bool Accepts(const std::string& path) const;
};

// Picks files to import. The callback runs on the main thread with the chosen paths,
// empty when the player cancelled.
class IFilePicker {
 public:
  using Done = std::function<void(std::vector<std::string> paths)>;
  virtual ~IFilePicker() = default;
  // True while a pick is open; a second Pick then does nothing and returns false.
  virtual bool isBusy() const = 0;
  virtual bool Pick(FilePickRequest request, Done done) = 0;
  // Whether the game may read the files the player picks (always so on a desktop).
  virtual bool HasPermission() const = 0;
  virtual void RequestPermission(std::function<void(bool granted)> done) = 0;

  // Runs on the main thread when a pick found no chooser to show at all (a desktop with
  // no dialog program), so that the game can tell the player rather than the log alone.
  static inline std::function<void()> onNoChooser;
};

}  // namespace engine
