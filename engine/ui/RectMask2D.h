#pragma once
#include "engine/object/Behaviour.h"

namespace engine {

// Clips everything below it to its rectangle, with no graphic of its own needed.
class RectMask2D : public Behaviour {
 public:
  static constexpr const char* kTypeName = "RectMask2D";
};

}  // namespace engine
