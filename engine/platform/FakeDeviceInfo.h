/*
 * Gives tests a device with made-up values. The getters read the fields at each call, so a test
 * can change a field at any time and the next call sees it. The setters write to those same
 * graphics fields and replace what the test put there.
 */
#pragma once
#include "engine/platform/IDeviceInfo.h"

namespace engine {

// Test double: every value is a public field.
class FakeDeviceInfo : public IDeviceInfo {
 public:
  int memory = 4096, processors = 4, graphicsMemory = 1024;
  std::string processor = "Test CPU", graphicsVersion = "Test GL 1.0";
  std::string graphicsName = "Test GPU", model = "Test Device", platformName = "Test", os = "Test OS 1.0";
  int systemMemorySize() const override { return memory; }
  int processorCount() const override { return processors; }
  std::string processorType() const override { return processor; }
  std::string graphicsDeviceVersion() const override { return graphicsVersion; }
  std::string graphicsDeviceName() const override { return graphicsName; }
  int graphicsMemorySize() const override { return graphicsMemory; }
  std::string deviceModel() const override { return model; }
  std::string platform() const override { return platformName; }
  std::string operatingSystem() const override { return os; }
  // Leaves graphicsVersion as it was; that field changes through its own setter or directly.
  void SetGraphicsDevice(const std::string& name, int memoryMiB) override {
    graphicsName = name;
    graphicsMemory = memoryMiB;
  }
  void SetGraphicsDeviceVersion(const std::string& version) override { graphicsVersion = version; }
};

}  // namespace engine
