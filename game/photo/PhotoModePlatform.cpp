/*
 * Answers two yes-or-no questions about the device by comparing its platform, graphics and device
 * names with fixed strings.
 */
#include "game/photo/PhotoModePlatform.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/IDeviceInfo.h"
#include "engine/platform/Platform.h"

namespace game {

bool PhotoModePlatform::IsMobile() {
  std::string platform = engine::Platform::DeviceInfo().platform();
  return platform == "Android" || platform == "iOS";
}

bool PhotoModePlatform::RequiresDoubleBuffer(const std::string& graphicsApi, const std::string& deviceName) {
  if (graphicsApi == "Metal") return true;
  std::string lower = deviceName;
  // Lower-casing lets "Mali" and "MALI" both match; the unsigned char parameter keeps tolower's
  // argument within its valid range.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return graphicsApi == "Vulkan" && lower.find("mali") != std::string::npos;
}

}  // namespace game
