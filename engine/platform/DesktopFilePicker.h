#pragma once
#include "engine/platform/IFilePicker.h"

namespace engine {

// On a desktop the pick goes to, in order: a chooser the game registered (the in-game
// list of a folder's files, built with the interface toolkit), else a system dialog
// program (zenity, then kdialog) when one is installed, else nothing is picked, a warning
// says why and IFilePicker::onNoChooser runs. Only files the request's types accept come
// back.
class DesktopFilePicker : public IFilePicker {
 public:
  // The chooser shows its own interface and calls done with the chosen paths (or none).
  using Chooser = std::function<void(const FilePickRequest& request, Done done)>;
  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }

  bool isBusy() const override { return busy_; }
  bool Pick(FilePickRequest request, Done done) override;
  bool HasPermission() const override { return true; }
  void RequestPermission(std::function<void(bool granted)> done) override;

 private:
  // Runs the dialog program's argument list on a thread of its own and reads one path a line.
  static void PickWithSystemDialog(std::vector<std::string> argv, Done done);
  static std::vector<std::string> ZenityArguments(const std::string& zenity, const FilePickRequest& request);
  static std::vector<std::string> KdialogArguments(const std::string& kdialog, const FilePickRequest& request);
  Chooser chooser_;
  bool busy_ = false;
};

}  // namespace engine
