#pragma once
#include <cstdint>

namespace game {

// Three choices packed into one value: bit 2 soft (else hard), bit 1 clip outside
// (else inside), bit 0 unlit (else lit). Only hard types use the alpha cut-off.
enum class MaskType : int32_t {
  Hard_Inside_Lit = 0,
  Hard_Inside_Unlit = 1,
  Hard_Outside_Lit = 2,
  Hard_Outside_Unlit = 3,
  Soft_Inside_Lit = 4,
  Soft_Inside_Unlit = 5,
  Soft_Outside_Lit = 6,
  Soft_Outside_Unlit = 7,
};

inline constexpr int kMaskTypeCount = 8;

}  // namespace game
