#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
 public:
  // The digest as 32 lower-case hexadecimal digits.
  static std::string Hex(std::span<const uint8_t> bytes);
  static std::string Hex(std::string_view text);
};

}  // namespace engine
