#pragma once
#include "engine/platform/IShareSheet.h"

namespace engine {

// Copies the files into the "Shared" folder of the persistent data folder (or the one
// given), with the text beside them as "<subject>.txt", and reports done; the detail is
// the folder.
class DesktopShareSheet : public IShareSheet {
 public:
  explicit DesktopShareSheet(std::string folder = {}) : folder_(std::move(folder)) {}
  bool isAvailable() const override { return true; }
  void Share(ShareRequest request, Done done) override;

 private:
  std::string folder_;
};

}  // namespace engine
