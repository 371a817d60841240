#pragma once
#include <string>

namespace game {

// What photo mode asks of the device it runs on.
struct PhotoModePlatform {
  // Phones and tablets: no keys or mouse are read there.
  static bool IsMobile();
  // Devices whose graphics back-end must not read and blend into the same target.
  static bool RequiresDoubleBuffer(const std::string& graphicsApi, const std::string& deviceName);
};

}  // namespace game
