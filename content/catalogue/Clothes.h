#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kShirtId = 1900;
inline constexpr int32_t kTrousersId = 1901;
inline constexpr int32_t kHelmetId = 1902;
inline constexpr int32_t kGasMaskId = 1903;
inline constexpr int32_t kFireSuitId = 1904;
inline constexpr int32_t kBackpackId = 1905;
inline constexpr int32_t kTourniquetId = 1906;
inline constexpr int32_t kLifeVestId = 1907;

// The clothes page: clothes that put themselves on the human part they touch (a shirt with
// its sleeves, trousers down to the ankles, a blade-proof helmet, a gas mask), a fireproof
// suit of three pieces, a backpack that carries a firearm, a tourniquet for limbs and a
// life vest.
void RegisterClothes();

}  // namespace content
