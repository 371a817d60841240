#pragma once
#include "engine/object/Behaviour.h"

namespace engine {

// Keeps its rectangle on the screen's safe area: anchors follow the safe area as
// fractions of the screen, offsets are zero. Put it on a full-screen child of a root
// screen canvas.
class SafeArea : public Behaviour {
 public:
  static constexpr const char* kTypeName = "SafeArea";
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();
};

}  // namespace engine
