#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/editors/MapData.h"

namespace game {

// The map editor. So far its build-mode flag, the objects its test mode builds and the
// hand-over of a map opened for editing.
class MapEditor : public engine::Behaviour {
 public:
  static inline MapEditor* Instance = nullptr;

  // Built by the map loader while the editor tests its map.
  std::vector<engine::Ref<engine::GameObject>> testModeObjects;
  // The map last handed over for editing.
  MapData editedMap;
  bool hasEditedMap = false;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  bool IsBuildMode() const { return buildMode_; }
  void SetBuildMode(bool value) { buildMode_ = value; }

  // Takes a map to edit. Until the editor rebuilds its elements it keeps the record.
  void EditMap(const MapData& data) {
    editedMap = data;
    hasEditedMap = true;
  }

 private:
  bool buildMode_ = false;
};

}  // namespace game
