#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Random (version 4) GUIDs in their text form, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx",
// lower case. Drawn from std::random_device unless seeded.
class Guid {
 public:
  static std::string NewV4();
  // From now on GUIDs come from a generator with this seed, so a test can repeat them.
  static void Seed(uint64_t seed);
  // Back to std::random_device.
  static void UseRandomDevice();
};

}  // namespace engine
