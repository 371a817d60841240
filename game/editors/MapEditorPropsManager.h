#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The map editor's props. So far the props its test mode places.
class MapEditorPropsManager : public engine::Behaviour {
 public:
  static inline MapEditorPropsManager* Instance = nullptr;

  std::vector<engine::Ref<engine::GameObject>> testProps;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace game
