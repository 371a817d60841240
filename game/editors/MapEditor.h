#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The map editor. So far only whether it is in build mode.
class MapEditor : public engine::Behaviour {
 public:
  static inline MapEditor* Instance = nullptr;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  bool IsBuildMode() const { return buildMode_; }
  void SetBuildMode(bool value) { buildMode_ = value; }

 private:
  bool buildMode_ = false;
};

}  // namespace game
