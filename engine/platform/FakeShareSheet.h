#pragma once
#include <vector>

#include "engine/platform/IShareSheet.h"

namespace engine {

// Test double: requests are recorded and stay open until the test closes the sheet.
class FakeShareSheet : public IShareSheet {
 public:
  std::vector<ShareRequest> requests;
  bool available = true;

  bool isAvailable() const override { return available; }
  void Share(ShareRequest request, Done done) override {
    requests.push_back(std::move(request));
    pending_.push_back(std::move(done));
  }
  // Closes the oldest open sheet with this outcome.
  void Close(bool completed, const std::string& detail = {}) {
    if (pending_.empty()) return;
    Done done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (done) done(completed, detail);
  }
  size_t openCount() const { return pending_.size(); }

 private:
  std::vector<Done> pending_;
};

}  // namespace engine
