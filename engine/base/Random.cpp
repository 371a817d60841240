/*
 * Produces repeatable random numbers from four words of state. Seed spreads one number over the
 * state, NextU32 advances it, and the ranges and circle points draw from that, so the same seed
 * and the same order of calls give the same results.
 */
#include "engine/base/Random.h"

#include <cmath>

namespace engine {

namespace {
// k must be 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t SplitMix(uint32_t& z) {
  z += 0x9E3779B9u;
  uint32_t r = z;
  r = (r ^ (r >> 16)) * 0x85EBCA6Bu;
  r = (r ^ (r >> 13)) * 0xC2B2AE35u;
  return r ^ (r >> 16);
}
}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
  uint32_t z = seed;
  for (auto& s : s_) s = SplitMix(z);
  // An all-zero state would yield zeros for good.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomGenerator::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // The 64-bit difference cannot overflow, even over the full int range. Range(3, 7) has span 4,
  // so a draw of 10 gives 3 + 2 = 5.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

Vec2 RandomGenerator::InsideUnitCircle() {
  // Area grows with the square of the radius, so the root spreads points evenly: a value of 0.25
  // gives radius 0.5.
  float r = std::sqrt(Value());
  float a = Range(0.0f, 2.0f * Mathf::PI);
  return {r * std::cos(a), r * std::sin(a)};
}

Vec2 RandomGenerator::OnUnitCircle() {
  float a = Range(0.0f, 2.0f * Mathf::PI);
  return {std::cos(a), std::sin(a)};
}

RandomGenerator& Random::Global() {
  static RandomGenerator g;
  return g;
}

}  // namespace engine
