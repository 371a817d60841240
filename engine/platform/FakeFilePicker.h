#pragma once

#include "engine/platform/IFilePicker.h"

namespace engine {

// Test double: a pick stays open until the test answers it.
class FakeFilePicker : public IFilePicker {
 public:
  std::vector<FilePickRequest> requests;
  bool permission = true;

  bool isBusy() const override { return static_cast<bool>(pending_); }
  bool Pick(FilePickRequest request, Done done) override {
    if (pending_) return false;
    requests.push_back(std::move(request));
    pending_ = std::move(done);
    return true;
  }
  // Ends the open pick with these paths (none = cancelled).
  void Answer(std::vector<std::string> paths) {
    Done done = std::move(pending_);
    pending_ = nullptr;
    if (done) done(std::move(paths));
  }
  bool HasPermission() const override { return permission; }
  void RequestPermission(std::function<void(bool granted)> done) override {
    if (done) done(permission);
  }

 private:
  Done pending_;
};

}  // namespace engine
