#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/core/ContraptionData.h"
#include "game/core/ItemData.h"
#include "game/core/ModItemData.h"
#include "game/core/Spawner.h"

namespace game {

class ClothBehaviour;
class Inventory;
class WearableBehaviour;
class WeaponBehaviour;
class ModularObject;
class PhysicalBehaviour;

// The scene's spawner: puts the inventory's selection (a catalogue item, a mod or a
// saved contraption) into the world at the pointer, mirrored when mirrored spawning is
// on, and counts the player's spawns for the advertisements.
class SpawnManager : public engine::Behaviour, public Spawner {
 public:
  static inline SpawnManager* Instance = nullptr;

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

  void Select(const ItemData::Ptr& itemData) override;
  void SelectMod(const ModItemData& modItemData, engine::GameObject* modTemplate, const std::string& fileName) override;
  void SelectContraption(const ContraptionData& data) override;
  // Spawns the current selection at the pointer. Every failure is logged and spawns
  // nothing further; a spawn that made no object is not counted.
  void Spawn() override;
  static constexpr const char* kRebuildErrorText =
      "An error has occurred! \nSave the file with log of this error and send it to the developer so that he can "
      "solve this problem";

  // Rebuilds the selected contraption at the point (the pointer when none is given) and
  // registers every object. `spawned` follows the saved-object sequence, so every object
  // index of the record finds its object; a missing part is an empty entry. A failure
  // removes everything made, offers an error log and leaves `spawned` empty.
  void SpawnContraption(std::vector<PhysicalBehaviour*>& spawned,
                        std::optional<engine::Vec2> point = std::nullopt) override;
  // The entry at `id`; false for an index outside the list or an empty entry.
  static bool TryGetSpawnedObject(const std::vector<PhysicalBehaviour*>& spawnedObjects, int32_t id,
                                  PhysicalBehaviour*& spawnedObject);
  // Older files list a main object that is not among its parts once more in front of its
  // parts; such a leading copy of the main object's record is dropped.
  static ModularObjectData NormalizeSavedParts(PhysicalBehaviour* mainObject, const ObjectData& mainData,
                                               const ModularObjectData& data);
  template <typename T>
  static int32_t SafeCount(const std::vector<T>& list) {
    return static_cast<int32_t>(list.size());
  }
  engine::Routine ShowLogSaveInformation(std::string path);
  // One mod at the pointer, entered in the world registry whatever its category. An error
  // (and no object) when no template can be found or the record cannot be applied.
  engine::Status SpawnMod(const ModItemData& modItemData, const std::string& fileName, engine::GameObject*& modObject);
  // Turns a freshly made copy of the mod's template into the mod.
  static engine::Status LoadModData(engine::GameObject* newItem, const ModItemData& selectedMod,
                                    const std::string& fileName, bool applyChildOffsets);
  // The statistic id of a living mod's main body.
  static constexpr int32_t kModStatisticId = -3;
  // A firearm mod's numbers, points and shot sound on a built weapon.
  static void LoadWeaponData(const ModItemData& modData, const WeaponData& weaponData, WeaponBehaviour& weapon);
  // The firearm's data, else the blade's, when the body is one.
  static void LoadWeaponOrBlade(PhysicalBehaviour* body, const ModItemData& mod);
  // A humanoid's part `i` of a living mod: its bone picture, its place in the body's
  // collider list (`collider`), the blood colour and the main body's statistic id.
  static void LoadModBodyPart(PhysicalBehaviour* part, size_t i, const ModItemData& mod, engine::Collider2D* collider);
  // Replaces the colliders of one object or part with the mod's; `collider` receives
  // the last one made. Blade and handle roles go to a blade, every collider of a
  // humanoid's part to its mod colliders.
  static void LoadModColliders(PhysicalBehaviour* physicalBehaviour, const ItemColliderData& itemColliderData,
                               engine::Collider2D*& collider);
  // Moves the cloths of a mod's parts to the offsets the mod gives them.
  static void ApplyModClothOffsets(PhysicalBehaviour* physicalBehaviour, const std::vector<ModClothData>& modClothData);
  // Turns the saved objects that were mods back into their mods; a mod that cannot be
  // found leaves its object as the plain template, marked as a mod.
  static void LoadSavedMods(const std::vector<PhysicalBehaviour*>& spawnedObjects, const std::vector<ModItem>& mods,
                            Inventory* inventory);
  // Looks for the record of a saved mod in the cache by uuid, the inventory's mod cells,
  // the cache's preloaded files and last the mods folder. A mod file that cannot be read
  // is not found, and `error` (when given) says why.
  static bool TryResolveSavedMod(const ModItem& saved, Inventory* inventory, ModItemData& data,
                                 std::string& fileName, std::string* error = nullptr);
  // Matches a candidate record (or a member of a mod pack) against a saved mod.
  static bool TryFindSavedMod(const ModItemData& candidate, const ModItem& saved, const std::string& fileName,
                              ModItemData& data);
  // A mod sets its own physics; the saved mass, gravity and freezing go back on top.
  static void ApplySavedPhysics(PhysicalBehaviour* target, const ObjectData& data, const std::string& version);
  // Puts a cloth on its wearer where it lies now, keeping its world pose and size; false
  // when the wearer does not take it.
  static bool RestoreCloth(ClothBehaviour* cloth, WearableBehaviour* wearable);
  void HandleAd();
  void FlipSide();
  void ResetFlip();

 private:
  struct Rebuild;

  engine::GameObject* SpawnItem(const ItemData& item);
  engine::Status RebuildTopLevel(Rebuild& build, size_t k);
  void RebuildParts(Rebuild& build, PhysicalBehaviour* main, ModularObject& modular, size_t k, const ObjectData& data);
  void RebuildPart(Rebuild& build, PhysicalBehaviour* part, const ModularObjectData& saved, size_t j);
  static void RestoreLivingState(PhysicalBehaviour* part, const ObjectData& data, const LivingPartData& state);
  static void RestoreWounds(PhysicalBehaviour* part, const TexturePixelsData& pixels);
  static void ReparentSpawned(const std::vector<PhysicalBehaviour*>& spawned);
  void ReportRebuildFailure(const Rebuild& build, const std::string& error);
  static engine::GameObject* FindTemplate(int32_t itemId);
  engine::GameObject* FindModTemplate(const ModItemData& modItemData) const;
};

}  // namespace game
