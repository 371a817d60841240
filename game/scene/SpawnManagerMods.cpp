// The mod steps of the spawn manager that go past pictures and physics: a firearm's or a
// blade's settings, the body parts of a living mod, and the roles of hand-made colliders.
#include <algorithm>
#include <cctype>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/ItemAPI.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ModFolder.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Thing.h"
#include "game/core/Utility.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/Bone.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/SharpConnector.h"
#include "game/living/WoundBehaviour.h"
#include "game/scene/SpawnManager.h"

namespace game {

namespace {

// A null transform is skipped, so callers can pass a weapon's optional points without a test. The
// local z becomes 0.
void SetLocalXY(engine::Transform* t, engine::Vec2 p) {
  if (t) t->SetLocalPosition({p.x, p.y, 0});
}

// The humanoid a part belongs to, or none.
HumanoidBehaviour* HumanoidOf(const PhysicalBehaviour* part) {
  LivingBehaviour* living = part->living.get();
  if (!living || !living->livingPart) return nullptr;
  return living->livingPart->humanBeh.get();
}

}  // namespace

// Overwrites the settings already on the weapon. Points are local positions, each measured from
// its own parent, and a part the weapon lacks is passed over.
void SpawnManager::LoadWeaponData(const ModItemData& modData, const WeaponData& data, WeaponBehaviour& weapon) {
  weapon.bulletsCount = data.bulletsPerShot;
  weapon.maxSpreadAngle = data.spread;
  weapon.recoilForce = data.recoil;
  weapon.cooldown = data.cooldown;
  // A record older than 0.3.6 keeps the weapon's existing damage and lumbagoForce. From 0.3.6 on,
  // both entries of the damage pair get the same number: 40 becomes {40, 40}.
  if (Utility::IsVersionGreaterOrEqual(modData.VersionOrEmpty(), "0.3.6")) {
    weapon.damage = {data.damage, data.damage};
    weapon.lumbagoForce = data.penetration;
  }
  SetLocalXY(weapon.barrel.get(), data.barrelPoint);
  if (weapon.sleeveParticle) SetLocalXY(weapon.sleeveParticle->transform(), data.shellPoint);
  if (auto* thing = weapon.GetComponent<Thing>(); thing && thing->grabPos) SetLocalXY(thing->grabPos.get(), data.grabPoint);
  // Read only after the barrel has moved, so the flash and the particles land on the mod's barrel
  // point. Without a barrel they go to their local origin.
  engine::Vec3 muzzle = weapon.barrel ? weapon.barrel->localPosition() : engine::Vec3{};
  if (weapon.muzzleFlash) weapon.muzzleFlash->transform()->SetLocalPosition(muzzle);
  if (weapon.shootParticle) weapon.shootParticle->transform()->SetLocalPosition(muzzle);
  // The shorter list sets the limit: with three positions and two points, the third position stays
  // where it was.
  for (size_t i = 0; i < weapon.attachmentPositions.size() && i < data.attachmentPoints.size(); ++i)
    SetLocalXY(weapon.attachmentPositions[i].get(), data.attachmentPoints[i]);
  // all_of is true for an empty string, so a record without sound keeps the existing clips, as
  // does one whose audio gives no clip. The unsigned char parameter is needed because isspace is
  // undefined for negative values.
  bool blank = std::all_of(data.shootAudio.begin(), data.shootAudio.end(), [](unsigned char c) { return std::isspace(c); });
  if (!blank)
    if (auto clip = Utility::LoadAudioFromBase64(data.shootAudio)) weapon.audioClips = {clip};
}

// The firearm test comes first, so a body with both components gets only the firearm's data. A
// body with neither is left alone.
void SpawnManager::LoadWeaponOrBlade(PhysicalBehaviour* body, const ModItemData& mod) {
  if (auto* weapon = body->GetComponent<WeaponBehaviour>()) {
    LoadWeaponData(mod, mod.weaponData, *weapon);
    weapon->DisableAnimatedParts();
  } else if (auto* sharp = body->GetComponent<SharpBehaviour>()) {
    sharp->LoadMelee(mod.meleeData);
  }
}

// The index i picks both the bone picture and the slot in bodyParts, so it must follow the order
// of both lists. An index past the end of one list skips just that step.
void SpawnManager::LoadModBodyPart(PhysicalBehaviour* part, size_t i, const ModItemData& mod,
                                   engine::Collider2D* collider) {
  HumanoidBehaviour* humanoid = HumanoidOf(part);
  if (!humanoid) return;
  auto* wound = part->GetComponent<WoundBehaviour>();
  const auto& bones = mod.entityData.boneTextures;
  // The picture changes only when it has bytes, decodes, and the part has a bone renderer to show
  // it. The lower limit of 1 keeps a zero or negative pixelsPerUnit out of the sprite.
  if (i < bones.size() && !bones[i].bytes.empty() && wound && wound->bone && wound->bone->spriteRenderer)
    if (auto decoded = Utility::CreateTextureFromBytes(bones[i].bytes, ModFolder::textureSize))
      wound->bone->spriteRenderer->sprite =
          Utility::CreateSpriteFromTexture(*decoded, std::max(1, bones[i].pixelsPerUnit), false);
  if (i < humanoid->bodyParts.size()) humanoid->bodyParts[i] = collider;
  engine::Color juice{mod.entityData.juiceColor.r, mod.entityData.juiceColor.g, mod.entityData.juiceColor.b, 1};
  // Not null here: HumanoidOf has already gone through this same pointer.
  LivingBehaviour* living = part->living.get();
  living->isChangeParticleColor = true;
  living->changedParticleColor = juice;
  if (auto* damage = part->GetComponent<DestructionBehaviour>()) {
    damage->isChangableParticleColor = true;
    damage->changedParticleColor = juice;
  }
  if (wound) {
    wound->woundColor = juice;
    wound->CreateTextures();
  }
  // Only the main body takes the mod id; the other parts keep the statistic id they had.
  if (living == humanoid->mainLivingBehaviour.get()) living->statisticID = kModStatisticId;
}

// Old colliders are cleared before new ones are made. Hand-made ones are added as boxes, circles,
// then polygons, so two boxes and one circle leave the circle in `collider`. With all three lists
// empty, `collider` keeps the caller's value.
void SpawnManager::LoadModColliders(PhysicalBehaviour* body, const ItemColliderData& data,
                                    engine::Collider2D*& collider) {
  engine::GameObject* target = body->gameObject();
  ItemAPI::ClearColliders(target, true);
  auto* lumbagable = body->GetComponent<LumbagableObject>();
  // Generated collision returns early, so the hand-made lists and their roles are not read.
  if (data.isAutoGenerateColliders) {
    collider = ItemAPI::GenerateCollision(target, true);
    if (body->sharpConnector) body->sharpConnector->CreateTrigger();
    if (lumbagable) lumbagable->_collider = collider;
    return;
  }
  auto* sharp = body->GetComponent<SharpBehaviour>();
  HumanoidBehaviour* humanoid = HumanoidOf(body);
  // Shared last step for each hand-made collider, called once its shape is set. Without a
  // SharpBehaviour the role has no effect.
  auto take = [&](engine::Collider2D* made, bool blade) {
    collider = made;
    if (humanoid) humanoid->modColliders.push_back(made);
    if (!sharp) return;
    if (blade)
      sharp->LoadBladeDirectly(made);
    else
      sharp->AddHandleCollider(made);
  };
  for (const BoxColliderData& box : data.boxColliders) {
    auto* made = target->AddComponent<engine::BoxCollider2D>();
    made->SetSize(box.size);
    made->SetOffset(box.offset);
    take(made, box.role == ColliderRole::Blade);
  }
  for (const CircleColliderData& circle : data.circleColliders) {
    auto* made = target->AddComponent<engine::CircleCollider2D>();
    made->SetRadius(circle.radius);
    made->SetOffset(circle.offset);
    take(made, circle.role == ColliderRole::Blade);
  }
  // Remembers whether the last polygon supplied the trigger, so that the sharpConnector does not
  // create another at the end.
  bool polygonTrigger = false;
  for (size_t i = 0; i < data.polygonColliders.size(); ++i) {
    auto* made = target->AddComponent<engine::PolygonCollider2D>();
    made->SetPoints(data.polygonColliders[i].points);
    // The stab trigger follows the outermost outline, pushed a little outward.
    if (i + 1 == data.polygonColliders.size() && body->sharpConnector) {
      Utility::CreatePolygonTrigger(made, 0.1f);
      polygonTrigger = true;
    }
    // On a blade, polygons are entered as handle colliders.
    take(made, false);
  }
  if (lumbagable) lumbagable->_collider = collider;
  if (body->sharpConnector && !polygonTrigger) body->sharpConnector->CreateTrigger();
}

}  // namespace game
