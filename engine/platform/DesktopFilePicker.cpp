/*
 * Lets one file pick run at a time and routes it to a chooser or a dialog program. Pick wraps the
 * caller's callback in a finish step that clears busy_, filters the paths and hands them on. A
 * dialog's output is read on a detached thread and comes back to finish through MainThread::Post.
 */
#include "engine/platform/DesktopFilePicker.h"

#include <cstdlib>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/object/MainThread.h"
#include "engine/platform/Subprocess.h"

namespace engine {

namespace {
std::vector<std::string> Filtered(const FilePickRequest& request, std::vector<std::string> paths) {
  // The dialog programs are not told the request's types, so unwanted files are dropped here.
  std::erase_if(paths, [&](const std::string& p) { return p.empty() || !request.Accepts(p); });
  if (!request.multiple && paths.size() > 1) paths.resize(1);
  return paths;
}
}  // namespace

bool DesktopFilePicker::Pick(FilePickRequest request, Done done) {
  if (busy_) return false;
  // Set before a chooser starts, since a chooser may call finish before it returns.
  busy_ = true;
  auto finish = [this, request, done = std::move(done)](std::vector<std::string> paths) {
    // Cleared before done runs, so that the callback can start another pick. The picker must
    // outlive an open pick, because this lambda holds a pointer to it.
    busy_ = false;
    if (done) done(Filtered(request, std::move(paths)));
  };
  if (chooser_) {
    chooser_(request, finish);
  } else if (auto zenity = Subprocess::Find("zenity")) {
    PickWithSystemDialog(ZenityArguments(*zenity, request), finish);
  } else if (auto kdialog = Subprocess::Find("kdialog")) {
    PickWithSystemDialog(KdialogArguments(*kdialog, request), finish);
  } else {
    Log::Warning("[FilePicker] no file chooser is available");
    // Answers through MainThread::Post as the dialogs do, with an empty list, and runs onNoChooser
    // only after that.
    MainThread::Post([finish] {
      finish({});
      if (onNoChooser) onNoChooser();
    });
  }
  return true;
}

std::vector<std::string> DesktopFilePicker::ZenityArguments(const std::string& zenity, const FilePickRequest& request) {
  // The newline separator matches PickWithSystemDialog, which reads one path a line.
  std::vector<std::string> argv = {zenity, "--file-selection", "--separator=\n"};
  if (!request.title.empty()) argv.push_back("--title=" + request.title);
  if (request.multiple) argv.push_back("--multiple");
  return argv;
}

std::vector<std::string> DesktopFilePicker::KdialogArguments(const std::string& kdialog, const FilePickRequest& request) {
  std::vector<std::string> argv = {kdialog};
  if (!request.title.empty()) argv.insert(argv.end(), {"--title", request.title});
  const char* home = std::getenv("HOME");
  // The start folder follows its option directly: HOME, or the current folder when HOME is unset
  // or empty.
  argv.insert(argv.end(), {"--getopenfilename", home && *home ? home : "."});
  // Without --separate-output several files would share one line and be read as a single path.
  if (request.multiple) argv.insert(argv.end(), {"--multiple", "--separate-output"});
  return argv;
}

void DesktopFilePicker::PickWithSystemDialog(std::vector<std::string> argv, Done done) {
  // The dialog blocks until closed, so it waits on a thread of its own.
  std::thread([argv = std::move(argv), done = std::move(done)] {
    auto out = Subprocess::Capture(argv);
    std::vector<std::string> paths;
    // No output gives an empty stream, so done gets no paths, as after a cancelled dialog.
    std::stringstream lines(out ? *out : std::string());
    for (std::string line; std::getline(lines, line);) paths.push_back(line);
    MainThread::Post([done, paths] { done(paths); });
  }).detach();
}

void DesktopFilePicker::RequestPermission(std::function<void(bool granted)> done) {
  if (done) MainThread::Post([done] { done(true); });
}

}  // namespace engine
