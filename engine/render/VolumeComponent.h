#pragma once
#include <memory>
#include <vector>

#include "engine/render/VolumeParameter.h"

namespace engine {

// A post effect's settings inside a profile. Each kind lists its parameters in a fixed
// order, so the same kind in two profiles lines up parameter by parameter.
class VolumeComponent {
 public:
  virtual ~VolumeComponent() = default;
  bool active = true;
  virtual std::vector<VolumeParameterBase*> parameters() = 0;
  virtual std::unique_ptr<VolumeComponent> Clone() const = 0;
  // Every parameter overridden (or none), keeping the values.
  void SetAllOverridesTo(bool state) {
    for (VolumeParameterBase* p : parameters()) p->overrideState = state;
  }
};

// Supplies Clone for a concrete effect.
template <typename Derived>
class VolumeComponentOf : public VolumeComponent {
 public:
  std::unique_ptr<VolumeComponent> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
