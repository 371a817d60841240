/*
 * Puts the edited template into a live test and brings the editor back afterwards. SetTestMode
 * drives it: on entering it has CreateItem build a working copy of the template's object, dress it
 * with the edited looks, colliders and properties and hand it to ActionManager; on leaving it
 * clears that world and restores camera and tools. HandleClothTemplate does the earlier half for
 * clothing by hanging the editable pieces on the humanoid preview, and CreateItem later reads
 * their local positions back as wear offsets. Both rely on one shared order: entry i of
 * PartsInOrder belongs to entry i of currentModularTargets.
 */
#include <algorithm>
#include <cmath>

#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ActionManager.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/ItemAPI.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/editors/ItemEditor.h"
#include "game/core/ModifiableItem.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/Bone.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/WoundBehaviour.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool value) {
  if (go) go->SetActive(value);
}

// The objects of a template in part order: the main object first when it is not in its
// own part list, then the list; an object without a list alone.
std::vector<PhysicalBehaviour*> PartsInOrder(PhysicalBehaviour* main, bool* hasList) {
  std::vector<PhysicalBehaviour*> parts;
  auto* modular = main ? main->GetComponent<ModularObject>() : nullptr;
  // Written before the null check, so the caller gets a defined value even when there is no main
  // object.
  if (hasList) *hasList = modular != nullptr;
  if (!main) return parts;
  if (!modular) return {main};
  bool listed = std::any_of(modular->parts.begin(), modular->parts.end(), [&](auto& p) { return p.get() == main; });
  if (!listed) parts.push_back(main);
  // Empty entries are dropped, so an index in the result can differ from the index in
  // `modular->parts`: the list {A, null, B} with main A gives {A, B}, where B is 1 here but 2 in
  // the list.
  for (auto& part : modular->parts)
    if (part) parts.push_back(part.get());
  return parts;
}

// Carries over only the sprite and the sorting order. When either side has no renderer the part
// keeps the look it was instantiated with.
void TakeLook(engine::GameObject* part, const EditableTarget& target) {
  auto* renderer = part->GetComponent<engine::SpriteRenderer>();
  if (!renderer || !target.spriteRenderer) return;
  renderer->sprite = target.sprite();
  renderer->sortingOrder = target.spriteRenderer->sortingOrder;
}

}  // namespace

// Parents each wearable piece's editable target to the preview part its first wearable slot names,
// at the offset it will be worn with. Pieces without a cloth component, a slot, a preview or a
// target are passed over, and the rest are still placed.
void ItemEditor::HandleClothTemplate(engine::GameObject* clothTemplate, const std::vector<ModClothData>& clothData) {
  PhysicalBehaviour* main = MainPhysicalObjectOf(clothTemplate);
  bool hasList = false;
  std::vector<PhysicalBehaviour*> objects = PartsInOrder(main, &hasList);
  // A null main object gives an empty list, so this return also protects the use of `main` on the
  // next line.
  if (objects.empty() || !humanoidPreviewBuilder) return;
  auto* modular = main->GetComponent<ModularObject>();
  // True for an object without a part list and also for a list that holds nothing but the main
  // object; both are edited through `currentTarget`.
  bool single = objects.size() == 1;
  for (size_t i = 0; i < objects.size(); ++i) {
    auto* cloth = objects[i]->GetComponent<ClothBehaviour>();
    if (!cloth || cloth->wearableObjects.empty()) continue;
    const ClothBehaviour::WearableObject& slot = cloth->wearableObjects.front();
    HumanoidPreviewPart* preview = humanoidPreviewBuilder->GetPreviewByCloth(slot.id);
    if (!preview) continue;
    EditableTarget* editable =
        single ? currentTarget.get() : (i < currentModularTargets.size() ? currentModularTargets[i].get() : nullptr);
    if (!editable) continue;
    editable->transform()->SetParent(preview->transform(), true);
    // An offset from the mod wins over the template's own. With two saved entries and three parts,
    // parts 0 and 1 take the saved offsets and part 2 falls back to its slot's offset.
    engine::Vec2 offset = !clothData.empty() && i < clothData.size() ? clothData[i].offset : slot.offset;
    editable->transform()->SetLocalPosition({offset.x, offset.y, 0});
    if (single) {
      ShowMoveTool(editable->transform());
      editable->isCloth = true;
      editable->isMainModular = true;
      continue;
    }
    // `front()` is valid here: a target was found at index i, so the list is not empty. The tool
    // goes to the first target whichever piece is being placed.
    if (currentModularTargets.front()) ShowMoveTool(currentModularTargets.front()->transform());
    editable->isMovable = true;
    editable->isCloth = true;
    auto listed = modular ? std::find_if(modular->parts.begin(), modular->parts.end(),
                                         [&](auto& p) { return p.get() == objects[i]; })
                          : decltype(modular->parts.begin()){};
    // The stored index counts in `modular->parts`, not in `objects`. When the main object is not
    // listed it sits at 0 in `objects`, so the part at 1 there has modularIndex 0, and the main
    // one is flagged instead of numbered.
    if (modular && listed != modular->parts.end())
      editable->modularIndex = static_cast<int>(listed - modular->parts.begin());
    else
      editable->isMainModular = true;
  }
}

// Enters the test with true and leaves it with false. The two calls must alternate, because part
// of the work flips states instead of setting them.
void ItemEditor::SetTestMode(bool value) {
  // Each object is inverted, so what was hidden while editing shows during the test and the
  // reverse. A second call with the same value would undo this.
  for (auto& object : testModeActiveObjects)
    if (object) object->SetActive(!object->activeSelf());
  if (humanoidPreviewBuilder) humanoidPreviewBuilder->SetPreviewActive(!value);
  engine::Camera* camera = CameraMovement::mainCamera.get();
  engine::Ref<engine::Transform> gizmoTarget = moveToolManager ? moveToolManager->target : nullptr;
  if (value) {
    // The view is stored before the test can move it; the leaving branch puts back exactly these
    // two values.
    if (camera) {
      savedCameraPosition = camera->transform()->position();
      savedCameraZoom = camera->orthographicSize;
    }
    // The edit targets are still active at this point. CreateItem reads their sprites, colliders
    // and transforms, and the loop at the end of this method hides them only afterwards.
    CreateItem();
    for (EditableTarget* target : EditedTargets()) target->SetCollidersPreviewActive(false);
    if (moveToolManager) moveToolManager->Hide();
    Show(inventoryPanel, true);
    Show(inventoryCloseButton, true);
    Show(inventoryOpenButton, false);
  } else {
    if (camera) {
      camera->transform()->SetPosition(savedCameraPosition);
      camera->orthographicSize = savedCameraZoom;
    }
    if (ActionManager* world = ActionManager::Instance()) world->ClearWorld(true);
    // The tool returns to the target it had when this call began, so the user's selection survives
    // the test.
    if (gizmoTarget) ShowMoveTool(gizmoTarget.get());
    Show(inventoryPanel, false);
    Show(inventoryCloseButton, false);
    Show(inventoryOpenButton, false);
    // Counterpart of CreateItem, which switches the weapon's movable points off while the test
    // copy is in use.
    engine::GameObject* object = TemplateObjectOf(currentTemplate);
    if (weaponEditor && object && object->GetComponent<WeaponBehaviour>()) weaponEditor->SetMovablePoints(true);
  }
  for (EditableTarget* target : EditedTargets()) target->gameObject()->SetActive(!value);
}

// Instantiates the template and applies the edits to the copy, leaving the template itself as it
// was. Looks, colliders and properties go on first, then weapon or melee data, then wear offsets;
// the finished item is registered last.
void ItemEditor::CreateItem() {
  engine::GameObject* source = TemplateObjectOf(currentTemplate);
  if (!source) return;
  engine::Vec3 at = testSpawnPoint ? testSpawnPoint->position() : engine::Vec3{};
  engine::GameObject* item = engine::Instantiate(source, at, engine::Quaternion::identity());
  PhysicalBehaviour* main = item->GetComponent<PhysicalBehaviour>();
  // A root without physics of its own is accepted when its mediator names a main object. Only this
  // kind of item gets the blood amount, and a field that yields no number leaves the maximum as it
  // was.
  if (!main)
    if (auto* mediator = item->GetComponent<ObjectMediator>(); mediator && mediator->mainObject) {
      main = mediator->mainObject.get();
      auto amount = entityJuiceAmount ? ParseNumber(entityJuiceAmount->text()) : std::nullopt;
      if (auto* bleeding = main->GetComponent<LivingBleedingSystem>(); bleeding && amount) bleeding->SetMaxBlood(*amount);
    }
  if (!main) return;
  std::string version = Utility::GetGameVersion();
  bool hasList = false;
  std::vector<PhysicalBehaviour*> parts = PartsInOrder(main, &hasList);
  if (currentModularTargets.empty()) {
    if (currentTarget) {
      TakeLook(main->gameObject(), *currentTarget);
      main->LoadProperties(currentTarget->properties, version);
    }
  } else {
    // Stops at the shorter of the two lists, so surplus parts keep what the template gave them.
    for (size_t i = 0; i < parts.size() && i < currentModularTargets.size(); ++i) {
      EditableTarget* target = currentModularTargets[i].get();
      if (!target) continue;
      engine::GameObject* part = parts[i]->gameObject();
      TakeLook(part, *target);
      engine::Collider2D* collider = nullptr;
      // Has to run before the body part slot below is filled, since it replaces the part's
      // colliders and reports the new one through `collider`.
      LoadTestColliders(part, *target, collider);
      if (auto* living = part->GetComponent<LivingBehaviour>()) {
        if (living->livingPart && living->livingPart->humanBeh) {
          auto& bodyParts = living->livingPart->humanBeh->bodyParts;
          if (i < bodyParts.size()) bodyParts[i] = collider;
        }
        auto* wound = part->GetComponent<WoundBehaviour>();
        if (target->boneTexture && wound && wound->bone && wound->bone->spriteRenderer) {
          // Rounds before the conversion, which would otherwise cut 99.6 down to 99 instead of
          // giving 100. Without a sprite the bone uses 100.
          int ppu = target->sprite() ? static_cast<int>(std::nearbyint(target->sprite()->pixelsPerUnit())) : 100;
          wound->bone->spriteRenderer->sprite = Utility::CreateSpriteFromTexture(target->boneTexture, ppu, true);
        }
        living->isChangeParticleColor = true;
        living->changedParticleColor = entityJuiceColor;
        if (auto* damage = part->GetComponent<DestructionBehaviour>()) {
          damage->isChangableParticleColor = true;
          damage->changedParticleColor = entityJuiceColor;
        }
        if (wound) {
          wound->woundColor = entityJuiceColor;
          // The painter's pictures were made from the template's; rebuilt, they show the new
          // skin and bone.
          wound->CreateTextures();
        }
      }
      // The target's position is local to its parent, so a part without a parent is left where the
      // item was spawned.
      if (currentModularTemplate.childsCanBeMoved && part->transform()->parent())
        part->transform()->SetLocalPosition(target->transform()->localPosition());
      parts[i]->LoadProperties(target->properties, version);
    }
    // Runs once after the loop, when every part has reached its place; anchors taken halfway would
    // belong to positions that still change.
    if (auto* modular = main->GetComponent<ModularObject>(); modular && currentModularTemplate.childsCanBeMoved)
      modular->ReanchorJoints();
  }
  // Objects without a part list get their colliders here, while listed parts got theirs in the
  // loop above. A weapon takes precedence: melee data is loaded only when there is no
  // WeaponBehaviour.
  if (!hasList && currentTarget) {
    if (auto* weapon = main->GetComponent<WeaponBehaviour>()) {
      if (weaponEditor) {
        weaponEditor->SetMovablePoints(false);
        weaponEditor->EditWeapon(weapon);
      }
      weapon->DisableAnimatedParts();
    } else if (auto* sharp = main->GetComponent<SharpBehaviour>(); sharp && meleeEditor) {
      // Comes before LoadTestColliders, which then adds the blade and handle colliders to this
      // same SharpBehaviour.
      sharp->LoadMelee(meleeEditor->GetMeleeData());
    }
    engine::Collider2D* collider = nullptr;
    LoadTestColliders(main->gameObject(), *currentTarget, collider);
  }
  // Reverses HandleClothTemplate: the target's position relative to its preview part becomes the
  // offset of the first slot. A piece dragged to local (0.1, -0.2, 0) is worn at {0.1, -0.2}.
  auto wearAt = [](PhysicalBehaviour* part, const EditableTarget& target) {
    auto* cloth = part->GetComponent<ClothBehaviour>();
    if (!cloth || cloth->wearableObjects.empty()) return;
    engine::Vec3 local = target.transform()->localPosition();
    cloth->wearableObjects.front().offset = {local.x, local.y};
  };
  if (hasList) {
    for (size_t i = 0; i < parts.size() && i < currentModularTargets.size(); ++i)
      if (currentModularTargets[i]) wearAt(parts[i], *currentModularTargets[i]);
  } else if (currentTarget) {
    wearAt(main, *currentTarget);
  }
  // Called after all edits are on the item, so whatever listens meets the finished state.
  if (auto* modifiable = item->GetComponent<ModifiableItem>()) modifiable->CallEvent();
  ActionManager::AddObject(item);
}

// Replaces the colliders of `item` with copies of the shapes drawn on the target. `collider` ends
// as the last one made, or null when no shape was drawn; with a null item it is left untouched.
void ItemEditor::LoadTestColliders(engine::GameObject* item, const EditableTarget& targetSource,
                                   engine::Collider2D*& collider) {
  if (!item) return;
  // Clearing comes first, as the shapes are added to whatever is on the object and would otherwise
  // overlap the template's own.
  ItemAPI::ClearColliders(item, false);
  collider = nullptr;
  if (targetSource.isAutoGenerateColliders) {
    collider = ItemAPI::GenerateCollision(item, 1.0f, false);
    return;
  }
  // This is the editor's collider, not one on the item, and serves only for comparison by address.
  // When it is null the item's SharpBehaviour receives no colliders from here.
  engine::Collider2D* blade = meleeEditor && meleeEditor->HasBladeCollider() ? meleeEditor->MeleeCollider() : nullptr;
  auto* sharp = item->GetComponent<SharpBehaviour>();
  auto* living = item->GetComponent<LivingBehaviour>();
  HumanoidBehaviour* humanoid = living && living->livingPart ? living->livingPart->humanBeh.get() : nullptr;
  // Runs for each copy and overwrites `collider`, so the order of the loops decides the result:
  // two boxes and one polygon leave the polygon.
  auto assign = [&](engine::Collider2D* made, const engine::Collider2D* editorCollider) {
    collider = made;
    if (humanoid) humanoid->modColliders.push_back(made);
    if (!sharp || !blade) return;
    // The copy of the shape marked as blade becomes the blade, and every other copy a handle.
    if (editorCollider && editorCollider == blade)
      sharp->LoadBladeDirectly(made);
    else
      sharp->AddHandleCollider(made);
  };
  for (auto& box : targetSource.boxColliders) {
    if (!box) continue;
    auto* made = item->AddComponent<engine::BoxCollider2D>();
    made->SetSize(box->size());
    made->SetOffset(box->offset());
    assign(made, box.get());
  }
  for (auto& circle : targetSource.circleColliders) {
    if (!circle) continue;
    auto* made = item->AddComponent<engine::CircleCollider2D>();
    made->SetRadius(circle->radius());
    made->SetOffset(CircleOffset(*circle));
    assign(made, circle.get());
  }
  for (auto& polygon : targetSource.polygonColliders) {
    if (!polygon) continue;
    auto* made = item->AddComponent<engine::PolygonCollider2D>();
    made->SetPoints(polygon->points());
    // Passes no editor shape, so a polygon is never taken for the blade; when one is marked, the
    // polygon counts as handle.
    assign(made, nullptr);
  }
  if (auto* lumbago = item->GetComponent<LumbagableObject>()) lumbago->_collider = collider;
}

}  // namespace game
