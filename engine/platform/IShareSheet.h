#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ShareRequest {
  std::vector<std::string> files;
  std::string subject;
  std::string text;
};

// The system's share sheet. The callback runs on the main thread when the sheet closes;
// `completed` is false when sharing failed or was cancelled, with a reason.
class IShareSheet {
 public:
  using Done = std::function<void(bool completed, const std::string& detail)>;
  virtual ~IShareSheet() = default;
  virtual bool isAvailable() const = 0;
  virtual void Share(ShareRequest request, Done done) = 0;
};

}  // namespace engine
