#pragma once
#include "engine/object/Behaviour.h"

namespace engine {

// Clips everything below it to its rectangle. The graphic on the same object is the
// mask's face: drawn or not as showMaskGraphic says. Clipping follows the rectangle,
// not the face's transparent pixels.
class Mask : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Mask";
  bool showMaskGraphic = true;
};

}  // namespace engine
