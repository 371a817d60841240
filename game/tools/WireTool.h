#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace game {

// The cable tool. So far only its registration and the cable kind the tool buttons pick.
class WireTool : public engine::Behaviour {
 public:
  static inline WireTool* Instance = nullptr;
  // The index of the cable template the next cable is made from.
  int32_t currentCableId = 0;
  // A cable is being drawn.
  bool isGrabbingWire = false;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace game
