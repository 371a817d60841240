#pragma once
#include <cstdint>

namespace game {

enum class PhotoModeState : int32_t { StandBy = 0, Framing = 1, Capturing = 2, Review = 3 };
enum class PhotoFraming : int32_t { Tripod = 0, FollowSubject = 1, AttachedToSubject = 2 };
enum class PhotoModeFocusState : int32_t { Continuous = 0, Point = 1, Locked = 2 };
enum class PhotoModeQualityTier : int32_t { Potato = 0, Low = 1, Medium = 2, High = 3, Ultra = 4 };

// Ten times the f-number; the values are stored in the preset file.
enum class Aperture : int32_t { F1_4 = 14, F2_0 = 20, F2_8 = 28, F4_0 = 40, F5_6 = 56, F8_0 = 80, F11 = 110, F16 = 160, F22 = 220 };

// Negative: whole seconds; positive: the denominator of 1/n s.
enum class ShutterSpeed : int32_t {
  Sec2 = -2, Sec1 = -1, _1_2 = 2, _1_4 = 4, _1_8 = 8, _1_15 = 15, _1_30 = 30,
  _1_60 = 60, _1_125 = 125, _1_250 = 250, _1_500 = 500, _1_1000 = 1000
};

bool IsDefined(Aperture value);
bool IsDefined(ShutterSpeed value);
bool IsDefined(PhotoFraming value);

}  // namespace game
