#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace engine {

class RenderTexture;

// One read-back in flight: the pixels are copied into a pixel buffer behind a fence and
// mapped once the GPU has passed it, so the frame that asked never stalls.
class AsyncReadbackRequest {
 public:
  bool done() const { return done_; }
  bool hasError() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int width() const { return rect_.width; }
  int height() const { return rect_.height; }
  // Rows bottom first; float targets are read at full precision.
  const std::vector<Color>& pixels() const { return pixels_; }
  // Blocks until the data is there.
  void WaitForCompletion();

 private:
  friend class AsyncReadback;
  bool Poll(bool wait);
  void Finish(std::string error);

  RectInt rect_;
  bool isFloat_ = false;
  uint32_t buffer_ = 0;
  void* fence_ = nullptr;
  bool done_ = false;
  std::string error_;
  std::vector<Color> pixels_;
  std::function<void(const AsyncReadbackRequest&)> callback_;
};

class AsyncReadback {
 public:
  using Callback = std::function<void(const AsyncReadbackRequest&)>;
  // Reads the whole target, or `rect` of it. Falls back to a synchronous read (done at
  // once) when pixel buffers are forced off.
  static std::shared_ptr<AsyncReadbackRequest> Request(RenderTexture& source, Callback callback = {});
  static std::shared_ptr<AsyncReadbackRequest> Request(RenderTexture& source, RectInt rect, Callback callback = {});
  // Completes the requests whose fence has passed; the frame loop calls it once a frame.
  static void Update();
  static size_t pendingCount();
  static void SetForceSynchronous(bool force);
  static bool forceSynchronous();
};

}  // namespace engine
