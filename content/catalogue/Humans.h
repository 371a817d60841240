#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kHumanId = 900;
inline constexpr const char* kHuman = "Human";

// The jointed human: its template and its catalogue entry on the living page.
void RegisterHumans();

}  // namespace content
