#pragma once
#include <type_traits>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

// One setting of a post effect: a value and whether a volume overrides it. Only
// overridden values are blended into the stack; the rest keep what lower volumes set.
class VolumeParameterBase {
 public:
  virtual ~VolumeParameterBase() = default;
  bool overrideState = false;
  // Moves this value towards `other`'s by `t` (0..1). Numbers and colours interpolate;
  // switches and modes take the other value once t is above 0.
  virtual void BlendFrom(const VolumeParameterBase& other, float t) = 0;
  virtual void SetFrom(const VolumeParameterBase& other) = 0;
};

template <typename T>
class VolumeParameter : public VolumeParameterBase {
 public:
  VolumeParameter() = default;
  VolumeParameter(T v, bool overridden = false) : value(v) { overrideState = overridden; }  // NOLINT

  T value{};
  void Override(T v) {
    value = v;
    overrideState = true;
  }
  operator T() const { return value; }  // NOLINT: reads like the value it holds

  void BlendFrom(const VolumeParameterBase& other, float t) override {
    const T& target = static_cast<const VolumeParameter<T>&>(other).value;
    if constexpr (std::is_same_v<T, float>) value = value + (target - value) * t;
    else if constexpr (std::is_same_v<T, Color>) value = Color::Lerp(value, target, t);
    else if constexpr (std::is_same_v<T, Vec2>) value = Vec2::Lerp(value, target, t);
    else if (t > 0) value = target;
  }
  void SetFrom(const VolumeParameterBase& other) override {
    value = static_cast<const VolumeParameter<T>&>(other).value;
  }
};

}  // namespace engine
