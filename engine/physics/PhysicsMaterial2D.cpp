/*
 * Builds a shared surface material, replacing unusable numbers so that both start out finite and
 * non-negative.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Create(const std::string& name, float friction,
                                                             float bounciness) {
  auto m = std::make_shared<PhysicsMaterial2D>();
  m->name = name;
  // Negated so that NaN fails too; isfinite then only has infinity to reject.
  if (!(friction >= 0.0f) || !std::isfinite(friction)) {
    Log::Warning("PhysicsMaterial2D \"" + name + "\": friction must be a finite value >= 0; using 0.4");
    friction = 0.4f;
  }
  if (!std::isfinite(bounciness)) {
    Log::Warning("PhysicsMaterial2D \"" + name + "\": bounciness must be finite; using 0");
    bounciness = 0.0f;
  }
  m->friction = friction;
  // A negative value is raised to 0 without a warning; above 1 it passes unchanged.
  m->bounciness = bounciness < 0.0f ? 0.0f : bounciness;
  return m;
}

}  // namespace engine
