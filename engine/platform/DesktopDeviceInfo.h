/*
 * Answers for a Linux desktop. Memory, processor, model and system are worked out on demand, while
 * the graphics getters return what the two setters last stored, and give empty strings or 0 until
 * then.
 */
#pragma once
#include "engine/platform/IDeviceInfo.h"

namespace engine {

// Reads /proc, /sys and uname; the graphics fields come from the renderer.
class DesktopDeviceInfo : public IDeviceInfo {
 public:
  int systemMemorySize() const override;
  int processorCount() const override;
  std::string processorType() const override;
  std::string graphicsDeviceName() const override { return graphicsName_; }
  int graphicsMemorySize() const override { return graphicsMemory_; }
  std::string graphicsDeviceVersion() const override { return graphicsVersion_; }
  std::string deviceModel() const override;
  std::string platform() const override { return "Linux"; }
  std::string operatingSystem() const override;
  // Replaces name and memory together but leaves the version alone, so a change of device needs
  // both setters.
  void SetGraphicsDevice(const std::string& name, int memoryMiB) override {
    graphicsName_ = name;
    graphicsMemory_ = memoryMiB;
  }
  void SetGraphicsDeviceVersion(const std::string& version) override { graphicsVersion_ = version; }

 private:
  std::string graphicsName_;
  std::string graphicsVersion_;
  int graphicsMemory_ = 0;
};

}  // namespace engine
