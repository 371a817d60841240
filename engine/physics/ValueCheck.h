#pragma once
#include "engine/base/Vec2.h"

namespace engine {

class Component;

// Checks of values entering the physics components: a bad one is refused with a warning
// naming the component and its object, and never reaches Box2D.
class ValueCheck {
 public:
  static bool Finite(const Component* owner, const char* type, float v, const char* what);
  static bool Finite(const Component* owner, const char* type, Vec2 v, const char* what);
  // Finite and >= 0.
  static bool NonNegative(const Component* owner, const char* type, float v, const char* what);
};

}  // namespace engine
