#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// Standard Base64 with padding (RFC 4648).
class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // White space is skipped; any other character outside the alphabet, or a wrong
  // length or padding, is an error.
  static Result<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
