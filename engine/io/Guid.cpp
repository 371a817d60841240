/*
 * Builds GUIDs from 16 random bytes, overwriting the version and variant bits before writing them
 * as hex. One shared source, guarded by a mutex, serves all callers, so Seed and UseRandomDevice
 * affect every thread.
 */
#include "engine/io/Guid.h"

#include <mutex>
#include <optional>
#include <random>

namespace engine {

namespace {
struct Source {
  std::mutex mutex;
  std::random_device device;
  std::optional<std::mt19937_64> seeded;
};
Source& TheSource() {
  static Source s;
  return s;
}
}  // namespace

std::string Guid::NewV4() {
  uint8_t b[16];
  {
    auto& s = TheSource();
    std::lock_guard lock(s.mutex);
    uint32_t v = 0;
    for (int i = 0; i < 16; ++i) {
      // Each draw supplies four bytes, lowest first, so a GUID takes four draws; the seeded
      // generator's upper 32 bits are dropped.
      if (i % 4 == 0) v = s.seeded ? static_cast<uint32_t>((*s.seeded)()) : s.device();
      b[i] = static_cast<uint8_t>(v >> (8 * (i % 4)));
    }
  }
  b[6] = (b[6] & 0x0F) | 0x40;  // version 4
  // 0xFF becomes 0xBF, so the fourth group starts with 8, 9, a or b.
  b[8] = (b[8] & 0x3F) | 0x80;  // RFC 4122 variant
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kDigits[b[i] >> 4];
    out += kDigits[b[i] & 15];
  }
  return out;
}

void Guid::Seed(uint64_t seed) {
  auto& s = TheSource();
  std::lock_guard lock(s.mutex);
  s.seeded.emplace(seed);
}

void Guid::UseRandomDevice() {
  auto& s = TheSource();
  std::lock_guard lock(s.mutex);
  s.seeded.reset();
}

}  // namespace engine
