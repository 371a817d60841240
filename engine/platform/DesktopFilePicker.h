#pragma once
#include "engine/platform/IFilePicker.h"

namespace engine {

// On a desktop the pick goes to, in order: a chooser the game registered (the in-game
// list of a folder's files, built with the interface toolkit), else the system dialog
// (zenity) when installed, else nothing is picked and a warning says why. Only files the
// request's types accept come back.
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
  void PickWithSystemDialog(const std::string& zenity, FilePickRequest request, Done done);
  Chooser chooser_;
  bool busy_ = false;
};

}  // namespace engine
