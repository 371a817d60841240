#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/io/Record.h"
#include "game/core/ParameterColor.h"
#include "game/core/SinglePropertyData.h"

namespace game {

// One picture of a mod: encoded PNG or JPG bytes.
struct ItemTextureData {
  std::vector<uint8_t> bytes;
  int32_t pixelsPerUnit = 100;
  int32_t layer = 0;
  BRELLOW_RECORD(ItemTextureData, bytes, pixelsPerUnit, layer)
};

struct EntityData {
  std::vector<ItemTextureData> boneTextures;
  ParameterColor juiceColor;
  float juiceAmount = 0.0f;
  BRELLOW_RECORD(EntityData, boneTextures, juiceColor, juiceAmount)
};

struct WeaponData {
  engine::Vec2 barrelPoint;
  engine::Vec2 shellPoint;
  engine::Vec2 grabPoint;
  std::vector<engine::Vec2> attachmentPoints;
  int32_t bulletsPerShot = 0;
  int32_t spread = 0;
  float recoil = 0.0f;
  float cooldown = 0.0f;
  int32_t damage = 0;
  float penetration = 0.0f;
  std::string shootAudio;
  BRELLOW_RECORD(WeaponData, barrelPoint, shellPoint, grabPoint, attachmentPoints, bulletsPerShot, spread, recoil,
                 cooldown, damage, penetration, shootAudio)
};

struct MeleeData {
  bool anyAngle = false;
  float stabAngle = 0.0f;
  int32_t damage = 0;
  engine::Vec2 grabPoint;
  BRELLOW_RECORD(MeleeData, anyAngle, stabAngle, damage, grabPoint)
};

// Where a cloth sits on one part of the mod's body.
struct ModClothData {
  bool isMain = false;
  int32_t id = 0;
  engine::Vec2 offset;
  BRELLOW_RECORD(ModClothData, isMain, id, offset)
};

enum class ColliderRole : int32_t { Default = 0, Blade = 1 };

struct BoxColliderData {
  engine::Vec2 size;
  engine::Vec2 offset;
  ColliderRole role = ColliderRole::Default;
  BRELLOW_RECORD(BoxColliderData, size, offset, role)
};

struct CircleColliderData {
  float radius = 0.0f;
  engine::Vec2 offset;
  ColliderRole role = ColliderRole::Default;
  BRELLOW_RECORD(CircleColliderData, radius, offset, role)
};

struct PolygonColliderData {
  std::vector<engine::Vec2> points;
  ColliderRole role = ColliderRole::Default;
  BRELLOW_RECORD(PolygonColliderData, points, role)
};

// The colliders of one object or part of a mod.
struct ItemColliderData {
  bool isAutoGenerateColliders = false;
  std::vector<BoxColliderData> boxColliders;
  std::vector<CircleColliderData> circleColliders;
  std::vector<PolygonColliderData> polygonColliders;
  BRELLOW_RECORD(ItemColliderData, isAutoGenerateColliders, boxColliders, circleColliders, polygonColliders)
};

// A mod file's record: one item built on a catalogue item, or, with `combinedMods`
// filled, a pack holding whole member records.
struct ModItemData {
  std::string name;
  std::string description;
  // Absent in files that never wrote it; readers tell that apart from an empty one.
  std::optional<std::string> version;
  // An index into the inventory's category list, not an ItemCategory.
  int32_t category = 0;
  std::string customCategory;
  int32_t templatedID = 0;
  bool hideFromSpawn = false;
  std::vector<uint8_t> icon;
  std::vector<ItemTextureData> textures;
  std::vector<SinglePropertyData> properties;
  EntityData entityData;
  WeaponData weaponData;
  MeleeData meleeData;
  std::vector<engine::Vec2> childOffsets;
  bool isAutoGenerateColliders = false;
  std::vector<ItemColliderData> colliders;
  std::vector<BoxColliderData> boxColliders;
  std::vector<CircleColliderData> circleColliders;
  std::vector<PolygonColliderData> polygonColliders;
  std::vector<ModClothData> modClothData;
  std::vector<ModItemData> combinedMods;
  std::string uuid;
  BRELLOW_RECORD(ModItemData, name, description, version, category, customCategory, templatedID, hideFromSpawn, icon,
                 textures, properties, entityData, weaponData, meleeData, childOffsets, isAutoGenerateColliders,
                 colliders, boxColliders, circleColliders, polygonColliders, modClothData, combinedMods, uuid)

  bool IsPack() const { return !combinedMods.empty(); }
  // A record being saved keeps the identity of the one it was reopened from only under
  // the same name; a new mod, a renamed one or one without identity gets a fresh GUID.
  void TakeIdentityFrom(const ModItemData* reopened);
  const std::string& VersionOrEmpty() const;
  // An empty or all-blank uuid gives a record no identity.
  static bool IsBlank(const std::string& uuid);
};

}  // namespace game
