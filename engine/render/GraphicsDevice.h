#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Result.h"
#include "engine/render/Window.h"

namespace engine {

// What one frame cost the device; reset at the start of each frame.
struct FrameStats {
  int drawCalls = 0;
  int textureUploads = 0;
  int vertices = 0;
};

// The window and its GL ES 3.0 context. There is at most one; GL resources check
// `Get()` before touching GL, so they may outlive the device or exist before it.
class GraphicsDevice {
 public:
  ~GraphicsDevice();
  static Status Create(const WindowOptions& options);
  static void Destroy();
  static GraphicsDevice* Get() { return instance_.get(); }
  // Rises with each new context, so a GL name made under an older one is known stale.
  static uint32_t generation() { return generation_; }

  Window& window() { return *window_; }
  const std::string& renderer() const { return renderer_; }
  // The driver's own words: the interface with its version, and the device.
  const std::string& apiVersion() const { return apiVersion_; }
  const std::string& deviceName() const { return deviceName_; }
  int maxTextureSize() const { return maxTextureSize_; }
  bool supportsFloatTargets() const { return floatTargets_; }
  bool supportsHalfFloatTargets() const { return halfFloatTargets_; }
  bool vsync() const { return vsync_; }
  void SetVSync(bool on);

  FrameStats stats;
  void CountDraw(int vertices) {
    ++stats.drawCalls;
    stats.vertices += vertices;
  }

 private:
  GraphicsDevice() = default;
  static Status CreateWith(const WindowOptions& options);
  void ReadCapabilities();

  static std::unique_ptr<GraphicsDevice> instance_;
  static uint32_t generation_;
  std::unique_ptr<Window> window_;
  void* context_ = nullptr;
  std::string renderer_;
  std::string apiVersion_;
  std::string deviceName_;
  int maxTextureSize_ = 2048;
  bool floatTargets_ = false;
  bool halfFloatTargets_ = false;
  bool vsync_ = false;
};

}  // namespace engine
