#pragma once
#include <memory>

#include "engine/net/HttpResponse.h"

namespace engine {

namespace http_detail {
struct Transfer;
}

// A request in flight. Copies share the request. Everything here is for the main thread
// except WaitFinished.
class HttpHandle {
 public:
  HttpHandle() = default;
  explicit HttpHandle(std::shared_ptr<http_detail::Transfer> transfer) : transfer_(std::move(transfer)) {}

  bool valid() const { return transfer_ != nullptr; }
  // True from the frame its result is delivered on the main thread (with the callback).
  bool isDone() const;
  // The result; meaningful once isDone.
  const HttpResponse& response() const;
  // 0..1 while the size is known, else 0.
  float downloadProgress() const;
  float uploadProgress() const;
  uint64_t bytesReceived() const;
  // Stops the transfer; the callback still comes, with HttpError::Cancelled.
  void Cancel();
  // Blocks until the worker has finished the transfer (the result then waits for the
  // main thread) or `seconds` have passed; true when finished. For tests and shutdown.
  bool WaitFinished(double seconds) const;

 private:
  std::shared_ptr<http_detail::Transfer> transfer_;
};

}  // namespace engine
