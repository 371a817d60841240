#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Quaternion.h"

namespace engine {

// Seedable generator (xoshiro128**). The static interface shares one global state; a
// local instance gives an independent stream.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0x9E3779B9u) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextU32();
  // Uniform in [0, 1], both ends included.
  float Value() { return static_cast<float>(NextU32()) / 4294967295.0f; }
  // Float range: both ends included. Reversed bounds are accepted as given.
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Integer range: min included, max excluded; min when max <= min.
  int Range(int min, int max);
  // Integer range with both ends included.
  int RangeInclusive(int min, int max) { return Range(min, max + 1); }
  Vec2 InsideUnitCircle();
  Vec2 OnUnitCircle();
  Quaternion Rotation2D() { return Quaternion::Euler(0, 0, Range(0.0f, 360.0f)); }

 private:
  uint32_t s_[4];
};

class Random {
 public:
  static void InitState(uint32_t seed) { Global().Seed(seed); }
  static float value() { return Global().Value(); }
  static float Range(float min, float max) { return Global().Range(min, max); }
  static int Range(int min, int max) { return Global().Range(min, max); }
  static int RangeInclusive(int min, int max) { return Global().RangeInclusive(min, max); }
  // From the first entry up to but excluding the second; the first when they meet.
  static int Range(const std::array<int32_t, 2>& range) { return Range(range[0], range[1]); }
  // One entry of a list that is not empty, each as likely.
  template <typename T>
  static const T& Pick(const std::vector<T>& list) {
    return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
  }
  static Vec2 insideUnitCircle() { return Global().InsideUnitCircle(); }
  static Vec2 onUnitCircle() { return Global().OnUnitCircle(); }
  static RandomGenerator& Global();
};

}  // namespace engine
