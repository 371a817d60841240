#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kGiftBoxId = 805;
inline constexpr int32_t kHealSprayId = 806;

// A gift box that throws out a random prop when opened (props page), and a healing spray
// can (medicine page).
void RegisterSmallDevices();

}  // namespace content
