#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/editors/ModularEditorTemplate.h"

namespace game {

// One flat body part of the cloth preview; `clothPartID` is the wearable id of the part
// it shows (0 when that part wears nothing).
class HumanoidPreviewPart : public engine::Behaviour {
 public:
  int32_t clothPartID = 0;
};

// The flat body the item editor hangs a cloth on, so that the player places the cloth
// where it sits when worn.
class HumanoidPreviewBuilder : public engine::Behaviour {
 public:
  std::vector<ModularEditorTemplate> previewTemplates;
  engine::Ref<engine::GameObject> origin;
  engine::Ref<engine::GameObject> previewPartPrefab;
  std::vector<engine::Ref<HumanoidPreviewPart>> spawnedPreviewParts;
  float currentPreviewScale = 1.0f;

  void SpawnPreview(int id);
  void ClearPreview();
  void SetPreviewActive(bool active);
  HumanoidPreviewPart* GetPreviewByCloth(int32_t ID) const;
};

}  // namespace game
