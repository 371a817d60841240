#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/core/ItemData.h"
#include "game/editors/ModItemData.h"
#include "game/scene/ContraptionData.h"

namespace game {

class PhysicalBehaviour;

// The scene's spawner: puts the inventory's selection (a catalogue item, a mod or a
// saved contraption) into the world at the pointer, mirrored when mirrored spawning is
// on, and counts the player's spawns for the advertisements.
class SpawnManager : public engine::Behaviour {
 public:
  static inline SpawnManager* Instance = nullptr;

  bool isFlipped = false;
  bool isAdReady = false;
  ItemData::Ptr selectedObject;
  ContraptionData selectedContraption;
  ModItemData selectedMod;
  std::string selectedModFileName;
  engine::Ref<engine::GameObject> modTemplate;
  bool isContraption = false;
  bool isMod = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;

  void Select(const ItemData::Ptr& itemData);
  void SelectMod(const ModItemData& modItemData, engine::GameObject* modTemplate, const std::string& fileName);
  void SelectContraption(const ContraptionData& data);
  // Spawns the current selection at the pointer. Every failure is logged and spawns
  // nothing further; a spawn that made no object is not counted.
  void Spawn();
  // Rebuilds the selected contraption at the point and registers every object; until the
  // restorer exists it reports that and builds nothing.
  void SpawnContraption(std::vector<PhysicalBehaviour*>& spawned, std::optional<engine::Vec2> point = std::nullopt);
  // One mod at the pointer, entered in the world registry whatever its category. An error
  // (and no object) when no template can be found or the record cannot be applied.
  engine::Status SpawnMod(const ModItemData& modItemData, const std::string& fileName, engine::GameObject*& modObject);
  // Turns a freshly made copy of the mod's template into the mod.
  static engine::Status LoadModData(engine::GameObject* newItem, const ModItemData& selectedMod,
                                    const std::string& fileName, bool applyChildOffsets);
  // Replaces the colliders of one object or part with the mod's; `collider` receives
  // the last one made.
  static void LoadModColliders(PhysicalBehaviour* physicalBehaviour, const ItemColliderData& itemColliderData,
                               engine::Collider2D*& collider);
  // Moves the cloths of a mod's parts to the offsets the mod gives them.
  static void ApplyModClothOffsets(PhysicalBehaviour* physicalBehaviour, const std::vector<ModClothData>& modClothData);
  void HandleAd();
  void FlipSide();
  void ResetFlip();

 private:
  engine::GameObject* SpawnItem(const ItemData& item);
  engine::GameObject* FindModTemplate(const ModItemData& modItemData) const;
};

}  // namespace game
