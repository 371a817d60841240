#pragma once
#include <cstdint>
#include <vector>

// Small encoded clips made once with the command-line encoders named beside each.
namespace fixtures {
extern const std::vector<uint8_t> kSineOgg;
extern const std::vector<uint8_t> kSineMp3;
}  // namespace fixtures
