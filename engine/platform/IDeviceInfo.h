#pragma once
#include <string>

namespace engine {

// What the game may ask about the machine it runs on. Sizes in MiB; 0 when unknown.
class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  virtual int systemMemorySize() const = 0;
  virtual int processorCount() const = 0;
  virtual std::string processorType() const = 0;
  virtual std::string graphicsDeviceName() const = 0;
  virtual int graphicsMemorySize() const = 0;
  // The graphics interface and its version as the driver names it ("OpenGL ES 3.2 ...").
  virtual std::string graphicsDeviceVersion() const = 0;
  virtual std::string deviceModel() const = 0;
  virtual std::string platform() const = 0;  // "Linux"
  virtual std::string operatingSystem() const = 0;
  // The renderer fills these in once its context exists.
  virtual void SetGraphicsDevice(const std::string& name, int memoryMiB) = 0;
  virtual void SetGraphicsDeviceVersion(const std::string& version) = 0;
};

}  // namespace engine
