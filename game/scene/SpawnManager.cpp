/*
 * Turns the player's current choice into objects in the scene. The selecting methods store a
 * catalogue item, a mod or a saved contraption together with two flags, and Spawn() branches on
 * those flags. A contraption is rebuilt under a temporary holder, and its list of spawned bodies
 * is what the saved mods and links index into, so the order of that list matters as much as its
 * content. Freshly spawned mods and mods found in a contraption share LoadModData(), which dresses
 * a copy of the template. Failures come back as a status, and a contraption or fresh mod that
 * fails is removed whole.
 */
#include "game/scene/SpawnManager.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ActionManager.h"
#include "game/core/FileLimits.h"
#include "game/core/ItemAPI.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ModifiableItem.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/core/ModFolder.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/core/Interactable.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/scene/SavedClothes.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpConnector.h"
#include "game/living/WoundBehaviour.h"
#include "game/masking/Mask.h"
#include "game/scene/ErrorLogDialogue.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"
#include "game/scene/SavedLinks.h"
#include "game/scene/StaggeredJoin.h"
#include "game/tools/DragCell.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include <filesystem>
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnCounter.h"

namespace game {

namespace {

// An empty string counts as blank. The character goes in as unsigned because std::isspace has no
// defined result for negative values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// A physical object's own renderer, cached or not.
engine::SpriteRenderer* RendererOf(PhysicalBehaviour* body) {
  if (body->spriteRenderer) return body->spriteRenderer.get();
  return body->GetComponent<engine::SpriteRenderer>();
}

// Fails before the renderer is touched if the picture cannot be decoded, so the old sprite stays.
// Success also means that the body has a renderer, and both callers rely on this when they set the
// sorting order without a null check.
engine::Status ApplyModTexture(PhysicalBehaviour* body, const ItemTextureData& texture) {
  engine::SpriteRenderer* renderer = RendererOf(body);
  if (!renderer) return engine::Status::Fail("\"" + body->gameObject()->name + "\" has no sprite renderer");
  auto decoded = Utility::CreateTextureFromBytes(texture.bytes, ModFolder::textureSize);
  if (!decoded) return engine::Status::Fail("picture of \"" + body->gameObject()->name + "\": " + decoded.error());
  // A zero or negative density would make the sprite infinitely large.
  Mask::ReplaceSprite(*renderer, Utility::CreateSpriteFromTexture(*decoded, std::max(1, texture.pixelsPerUnit), false));
  return engine::Status::Ok();
}

engine::Collider2D* AddBox(engine::GameObject* target, const BoxColliderData& box) {
  auto* made = target->AddComponent<engine::BoxCollider2D>();
  made->SetSize(box.size);
  made->SetOffset(box.offset);
  return made;
}

engine::Collider2D* AddCircle(engine::GameObject* target, const CircleColliderData& circle) {
  auto* made = target->AddComponent<engine::CircleCollider2D>();
  made->SetRadius(circle.radius);
  made->SetOffset(circle.offset);
  return made;
}

// LumbagableObject keeps its own pointer to the collider, so code that replaces the collider has
// to hand over the new one here. A body without that component needs nothing.
void TakeCollider(PhysicalBehaviour* body, engine::Collider2D* collider) {
  if (auto* lumbagable = body->GetComponent<LumbagableObject>()) lumbagable->_collider = collider;
}

// The root's own body wins; otherwise the mediator's main object is used. The result is null when
// there is neither, so callers have to check it.
PhysicalBehaviour* ModBody(engine::GameObject* newItem) {
  if (auto* body = newItem->GetComponent<PhysicalBehaviour>()) return body;
  if (auto* mediator = newItem->GetComponent<ObjectMediator>()) return mediator->mainObject.get();
  return nullptr;
}

// An object without parts uses just the first texture and the first property record, and further
// entries are ignored. An empty list leaves the template's value in place.
engine::Status LoadSingleObject(PhysicalBehaviour* body, const ModItemData& mod) {
  if (!mod.textures.empty()) {
    if (auto status = ApplyModTexture(body, mod.textures.front()); !status) return status;
    // The layer counts only for a mod that carries a version; without one the template's sorting
    // order stays.
    if (mod.version) RendererOf(body)->sortingOrder = mod.textures.front().layer;
  }
  if (!mod.properties.empty()) body->LoadProperties(mod.properties.front(), mod.VersionOrEmpty());
  return engine::Status::Ok();
}

// The index i selects the same entry in the texture, property, collider and offset lists. Each
// list may be shorter than the parts list, and a part past its end keeps what the template gave
// it. Colliders are the one special case: if the mod lists none at all, collision is generated for
// the part.
engine::Status LoadModularPart(PhysicalBehaviour* part, size_t i, const ModItemData& mod, bool applyChildOffsets) {
  part->isMod = true;
  // A texture entry with no bytes means that this part keeps its picture, and its sorting order
  // with it.
  if (i < mod.textures.size() && !mod.textures[i].bytes.empty()) {
    if (auto status = ApplyModTexture(part, mod.textures[i]); !status) return status;
    if (mod.version && !IsBlank(*mod.version)) RendererOf(part)->sortingOrder = mod.textures[i].layer;
  }
  if (i < mod.properties.size()) part->LoadProperties(mod.properties[i], mod.VersionOrEmpty());
  engine::Collider2D* collider = part->GetComponent<engine::Collider2D>();
  if (mod.colliders.empty()) {
    collider = ItemAPI::GenerateCollision(part->gameObject(), true);
    TakeCollider(part, collider);
    if (part->sharpConnector) part->sharpConnector->CreateTrigger();
  } else if (i < mod.colliders.size()) {
    SpawnManager::LoadModColliders(part, mod.colliders[i], collider);
  }
  SpawnManager::LoadModBodyPart(part, i, mod, collider);
  // A fresh mod places its parts by these offsets. LoadSavedMods() passes false, because parts
  // rebuilt from a save already stand in their saved pose.
  if (applyChildOffsets && i < mod.childOffsets.size() && part->parent) {
    engine::Vec2 offset = mod.childOffsets[i];
    part->transform()->SetLocalPosition({offset.x, offset.y, 0});
  }
  return engine::Status::Ok();
}

// Entry 0 of the mod's lists belongs to the main object when that object is not among its own
// parts. With a main object M outside the parts A and B, entries 0, 1 and 2 go to M, A and B. If M
// is listed as a part, the order of the list stands unchanged.
engine::Status LoadModularObject(PhysicalBehaviour* body, ModularObject& modular, const ModItemData& mod,
                                 bool applyChildOffsets) {
  // A copy, so that putting the main object in front does not alter the object's real parts list.
  std::vector<engine::Ref<PhysicalBehaviour>> parts = modular.parts;
  if (std::find(parts.begin(), parts.end(), engine::Ref<PhysicalBehaviour>(body)) == parts.end())
    parts.insert(parts.begin(), body);
  for (size_t i = 0; i < parts.size(); ++i) {
    PhysicalBehaviour* part = parts[i].get();
    // A missing part is skipped but still uses up its index, so the parts after it keep their own
    // entries.
    if (!part) continue;
    if (auto status = LoadModularPart(part, i, mod, applyChildOffsets); !status) return status;
  }
  // Runs once after the loop, when every part has reached its new place. During the loop a joint
  // could connect one moved part and one that has not moved yet.
  if (applyChildOffsets && !mod.childOffsets.empty()) modular.ReanchorJoints();
  return engine::Status::Ok();
}

// Mod files of older versions list box, circle and polygon colliders on the root
// directly, with no per-part record.
void LoadLegacyColliders(engine::GameObject* root, PhysicalBehaviour* body, const ModItemData& mod) {
  // The calls below only add colliders, so the template's own must go first or both sets would act
  // together. The lookup for LumbagableObject comes last, when the new colliders exist.
  ItemAPI::ClearColliders(root, true);
  for (const BoxColliderData& box : mod.boxColliders) AddBox(root, box);
  for (const CircleColliderData& circle : mod.circleColliders) AddCircle(root, circle);
  for (const PolygonColliderData& polygon : mod.polygonColliders)
    root->AddComponent<engine::PolygonCollider2D>()->SetPoints(polygon.points);
  if (auto* lumbagable = body->GetComponent<LumbagableObject>()) lumbagable->GetCollider();
}

// Per-part records win over everything else, then generated collision, then the plain shape lists.
// A mod with one circle and the auto flag off gets that circle; with the flag on, the circle is
// ignored and collision is generated.
void LoadSingleColliders(engine::GameObject* root, PhysicalBehaviour* body, const ModItemData& mod) {
  if (!mod.colliders.empty()) {
    engine::Collider2D* unused = nullptr;
    SpawnManager::LoadModColliders(body, mod.colliders.front(), unused);
  } else if (mod.isAutoGenerateColliders ||
             (mod.boxColliders.empty() && mod.circleColliders.empty() && mod.polygonColliders.empty())) {
    TakeCollider(body, ItemAPI::GenerateCollision(root, true));
  } else {
    LoadLegacyColliders(root, body, mod);
  }
}

}  // namespace

void SpawnManager::Reflect(engine::ComponentType& t) {
  t.Op("Spawn", &SpawnManager::Spawn);
  t.Op("FlipSide", &SpawnManager::FlipSide);
  t.Op("ResetFlip", &SpawnManager::ResetFlip);
}

// The counter is looked up once, here, so it must have made itself active before this runs for
// spawns to be counted.
void SpawnManager::Awake() {
  Instance = this;
  Spawner::active = this;
  isAdReady = SpawnCounter::active != nullptr;
}

// Each pointer is cleared only if it still names this object, so a manager that registered in the
// meantime stays in place.
void SpawnManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (Spawner::active == this) Spawner::active = nullptr;
}

// A null item is a valid way to select nothing: Spawn() then returns without doing anything.
// Dropping the mod template matters because FindModTemplate() prefers it to any id.
void SpawnManager::Select(const ItemData::Ptr& itemData) {
  isContraption = false;
  isMod = false;
  modTemplate = nullptr;
  selectedObject = itemData;
}

// The template may be null, in which case FindModTemplate() looks it up by the mod's id. The
// selected item is left as it was, because Spawn() tests the mod flag before it looks at the item.
void SpawnManager::SelectMod(const ModItemData& modItemData, engine::GameObject* modTemplate_,
                             const std::string& fileName) {
  isContraption = false;
  isMod = true;
  modTemplate = modTemplate_;
  selectedModFileName = fileName;
  selectedMod = modItemData;
}

void SpawnManager::SelectContraption(const ContraptionData& data) {
  selectedObject = nullptr;
  modTemplate = nullptr;
  selectedContraption = data;
  isContraption = true;
  isMod = false;
}

// The contraption flag is tested first, then the mod flag, then the item. Contraptions and mods
// add themselves to the undo order while they are built, so only the item branch does it here. A
// contraption counts as one spawn however many objects it holds.
void SpawnManager::Spawn() {
  if (isContraption) {
    std::vector<PhysicalBehaviour*> spawned;
    SpawnContraption(spawned);
    HandleAd();
    return;
  }
  if (isMod) {
    engine::GameObject* modObject = nullptr;
    engine::Status status = SpawnMod(selectedMod, selectedModFileName, modObject);
    if (!status) engine::Log::Error(status.error());
    // SpawnMod() leaves the pointer null when it fails, so a failed mod is logged but not counted.
    if (modObject) HandleAd();
    return;
  }
  if (!selectedObject) return;
  engine::GameObject* instance = SpawnItem(*selectedObject);
  if (!instance) return;
  HandleAd();
  // A living body registers itself: its parts join the living list and the body the undo
  // order.
  if (selectedObject->itemCategory != ItemCategory::Entity) ActionManager::AddObject(instance);
}

// Returns null, with a log entry, when the item's template is unknown. Adding the object to the
// undo order is left to the caller.
engine::GameObject* SpawnManager::SpawnItem(const ItemData& item) {
  if (item.prefab.empty() || !engine::Templates::Has(item.prefab)) {
    engine::Log::Error("SpawnManager: item \"" + item.itemName + "\" (id " + std::to_string(item.itemId) +
                       ") has no template \"" + item.prefab + "\"");
    return nullptr;
  }
  engine::GameObject* original = engine::Templates::Get(item.prefab);
  if (!original) return nullptr;
  engine::Vec3 templateAngles = original->transform()->eulerAngles();
  engine::GameObject* instance = engine::Instantiate(original, Utility::mousePosition(), engine::Quaternion::identity());
  engine::Transform* tr = instance->transform();
  if (isFlipped) {
    engine::Vec3 scale = tr->localScale();
    tr->SetLocalScale({-scale.x, scale.y, 0});
    // A mirrored object leans the other way, so the angles change sign along with the x scale: a
    // template tilted by 30 degrees stands at -30.
    tr->SetEulerAngles(-templateAngles);
    // The item was made facing right: what it does after a flip (joints made again on
    // the mirrored side) it does now.
    if (auto* mirrored = instance->GetComponent<PhysicalBehaviour>()) mirrored->onFlip.Invoke();
  } else {
    // The copy was made with no rotation, so the template's own tilt has to be put back.
    tr->SetEulerAngles(templateAngles);
  }
  // Going through ModBody() also gives the id to items whose body sits below a mediator.
  if (PhysicalBehaviour* body = ModBody(instance)) body->itemID = item.itemId;
  return instance;
}

// The working state of one rebuild. Every object index of the record is a position in
// `spawned`; `restored` pairs each object and part that got a record with it, for the
// steps that re-apply records (mods).
struct SpawnManager::Rebuild {
  const ContraptionData& data;
  engine::GameObject* holder;
  // May hold null entries. They keep the place of a missing part so that the saved indexes after
  // it still point to the right objects.
  std::vector<PhysicalBehaviour*>& spawned;
  std::vector<std::pair<PhysicalBehaviour*, ObjectData>> restored;
  // Top-level objects without parts, in rebuild order: what a saved pile is made of.
  std::vector<PhysicalBehaviour*> loose;
  // Both flags are worked out once for the whole record. When one is false, the matching saved
  // value is ignored and the template's stays.
  bool hasWeights;
  bool hasTopLevelWireDisplay;
};

namespace {

// Layer 7 holds objects taken out of collision; their colliders keep their own layers.
constexpr int kNoCollisionLayer = 7;

// Poses are applied while the holder is still unmirrored. SpawnContraption() flips it only after
// the last record has gone in.
void ApplyPose(engine::Transform* tr, const ObjectData& data) {
  tr->SetLocalPosition(data.position);
  tr->SetEulerAngles(data.rotation);
  tr->SetLocalScale(data.scale);
}

void ApplyLayer(PhysicalBehaviour* body, int32_t layer) {
  body->gameObject()->SetLayer(layer);
  if (layer != kNoCollisionLayer) body->SetCollisionLayer(layer);
}

// Flags act only on the value that differs from what a template gives.
void ApplyFlags(PhysicalBehaviour* body, const ObjectData& data) {
  if (engine::Rigidbody2D* rb = body->rb.get()) {
    if (data.freezing) rb->SetBodyType(engine::RigidbodyType2D::Static);
    if (!data.gravity) rb->SetGravityScale(0);
  }
  if (data.activated)
    if (auto* interactable = body->GetComponent<Interactable>()) {
      // The flag is static and so shared by every interactable. It is raised only around this one
      // call, to mark it as a restore, and must drop again at once or later presses would count as
      // restores too.
      Interactable::restoringSavedState = true;
      interactable->Interact();
      Interactable::restoringSavedState = false;
    }
  // The object is switched off and not deleted, so its place in the list of spawned objects stays
  // valid for links that refer to it.
  if (data.destroyed) body->gameObject()->SetActive(false);
  if (data.destructed && body->destruction) body->destruction->Destruct();
}

void ApplyWeight(PhysicalBehaviour* body, const ObjectData& data, bool hasWeights) {
  if (hasWeights && body->rb) body->rb->SetMass(data.weight);
}

}  // namespace

// The spawn menu is asked first, and a null answer from it falls through to the catalogue. The
// result is the template itself, which callers copy with Instantiate().
engine::GameObject* SpawnManager::FindTemplate(int32_t itemId) {
  if (Inventory::Instance)
    if (engine::GameObject* original = Inventory::Instance->GetItemById(itemId)) return original;
  // Scenes without a spawn menu still know the catalogue.
  ItemData::Ptr item = ItemCatalogue::Find(itemId);
  if (!item || item->prefab.empty() || !engine::Templates::Has(item->prefab)) return nullptr;
  return engine::Templates::Get(item->prefab);
}

// Fills the list with the rebuilt bodies in the order the record's indexes expect, or leaves it
// empty if the rebuild fails. Without a point the contraption appears at the mouse. The steps
// after the rebuild build on each other, so keep their order.
void SpawnManager::SpawnContraption(std::vector<PhysicalBehaviour*>& spawned, std::optional<engine::Vec2> point) {
  spawned.clear();
  engine::Vec2 at = point ? *point : engine::Vec2{Utility::mousePosition().x, Utility::mousePosition().y};
  // Saved positions are relative to this holder, so placing it at the target point moves the whole
  // contraption there.
  engine::GameObject* holder = engine::GameObject::Create("Contraption");
  holder->transform()->SetPosition({at.x, at.y, 0});
  Rebuild build{selectedContraption, holder, spawned, {}, {}, selectedContraption.HasWeights(),
                selectedContraption.HasTopLevelWireDisplay()};

  engine::Status status = engine::Status::Ok();
  // The two lists are read in pairs. With 5 ids and 4 records, 4 objects are built and the last id
  // is ignored. The loop ends at the first failure.
  size_t count = std::min(build.data.objectsIDs.size(), build.data.objects.size());
  for (size_t k = 0; k < count && status; ++k) status = RebuildTopLevel(build, k);
  if (status) {
    // Flipping the holder mirrors everything below it in one step. This has to wait until all
    // poses are set and come before the objects leave the holder.
    if (isFlipped) {
      engine::Vec3 scale = holder->transform()->localScale();
      holder->transform()->SetLocalScale({-scale.x, scale.y, 0});
    }
    SavedLinks links(build.data, spawned, holder->transform());
    links.RestorePins();
    // From here on the objects no longer depend on the holder, which is destroyed at the end along
    // with whatever is still below it.
    ReparentSpawned(spawned);
    LoadSavedMods(spawned, build.data.mods, Inventory::Instance);
    // Loading a mod applies the mod's own properties to an object that was already restored, so
    // the saved mass, gravity and freezing are set a second time. Objects that are no mods still
    // have theirs.
    for (auto& [body, data] : build.restored)
      if (body && body->isMod) ApplySavedPhysics(body, data, build.data.version);
    links.RestoreStates();
    StaggeredJoin::On(gameObject())->Hold(build.loose);
  }
  if (!status) {
    // The report states how many objects had been spawned, so it must be written before the list
    // is cleared.
    ReportRebuildFailure(build, status.error());
    // Destroying the holder alone would not be enough: a living part saved as destroyed has
    // already been taken out of it by RestoreLivingState().
    for (PhysicalBehaviour* body : spawned)
      if (body) engine::Object::DestroyImmediate(body->gameObject());
    spawned.clear();
  }
  engine::Object::DestroyImmediate(holder);
}

// Index k selects the id, the object record and the parts record alike. Only an unknown id is a
// failure. An object without a physical body counts as a success but takes no place in the list of
// spawned objects.
engine::Status SpawnManager::RebuildTopLevel(Rebuild& build, size_t k) {
  int32_t id = build.data.objectsIDs[k];
  const ObjectData& data = build.data.objects[k];
  engine::GameObject* original = FindTemplate(id);
  if (!original) return engine::Status::Fail("no catalogue item has the id " + std::to_string(id));
  engine::GameObject* instance = engine::Instantiate(original, build.holder->transform(), false);
  auto* mediator = instance->GetComponent<ObjectMediator>();
  // With a mediator, the saved pose and layer belong to its main object and not to the mediator at
  // the root.
  engine::Transform* top = mediator && mediator->mainObject ? mediator->mainObject->transform() : instance->transform();
  ApplyPose(top, data);
  top->gameObject()->SetLayer(data.layer);
  auto* body = top->GetComponent<PhysicalBehaviour>();
  // Without a physical object it stays under the holder and goes with it.
  if (!body) return engine::Status::Ok();
  if (data.layer != kNoCollisionLayer) body->SetCollisionLayer(data.layer);
  body->itemID = id;
  // Remembered for ReparentSpawned(), which reads it after the holder has served its purpose. Null
  // means that the object ends up at the top of the scene.
  body->parent = top == instance->transform() ? nullptr : top->parent();
  if (mediator) body->objectMediator = mediator;
  ApplyWeight(body, data, build.hasWeights);
  if (build.hasTopLevelWireDisplay) body->isWiresDisabled = !data.displayedWires;
  // The main object goes in before its parts, which fixes the numbering. After two loose objects,
  // a main object with two separate parts gets index 2 and its parts get 3 and 4.
  build.spawned.push_back(body);
  build.restored.emplace_back(body, data);
  ActionManager::AddObject(top->gameObject());
  SavedClothes::HoldChildDressing(body);
  ApplyFlags(body, data);
  if (ModularObject* modular = body->modularObject.get())
    RebuildParts(build, body, *modular, k, data);
  else
    build.loose.push_back(body);
  return engine::Status::Ok();
}

// Brings the parts in line with the record: first the joints that were gone, then the hinge
// limits, then each part. Each loop stops at the shorter of the two lists, so a short or absent
// record leaves the remaining parts as the template made them.
void SpawnManager::RebuildParts(Rebuild& build, PhysicalBehaviour* main, ModularObject& modular, size_t k,
                                const ObjectData& data) {
  const auto& all = build.data.modularObjects;
  ModularObjectData saved = k < all.size() ? NormalizeSavedParts(main, data, all[k]) : ModularObjectData{};
  for (size_t j = 0; j < modular.joints.size() && j < saved.destroyedJoints.size(); ++j)
    if (saved.destroyedJoints[j] && modular.joints[j]) engine::Object::DestroyImmediate(modular.joints[j].get());
  for (size_t j = 0; j < modular.jointsToSaveLimits.size() && j < saved.jointLimits.size(); ++j)
    if (engine::HingeJoint2D* hinge = modular.jointsToSaveLimits[j].get())
      hinge->SetLimits({saved.jointLimits[j].min, saved.jointLimits[j].max});
  for (size_t j = 0; j < modular.parts.size(); ++j) {
    PhysicalBehaviour* part = modular.parts[j].get();
    // A null part is added too, to hold its index. A main object that is also listed as a part
    // already has its place and must not get a second one, though its part record is still applied
    // below.
    if (part != main) build.spawned.push_back(part);
    if (part) RebuildPart(build, part, saved, j);
  }
}

void SpawnManager::RebuildPart(Rebuild& build, PhysicalBehaviour* part, const ModularObjectData& saved, size_t j) {
  // The part must hang directly under the holder before its pose is set, because saved part
  // positions are relative to the holder and not to the main object.
  part->transform()->SetParent(build.holder->transform());
  // A part without a record has still been moved under the holder, and otherwise keeps its
  // template state.
  if (j >= saved.objects.size()) return;
  const ObjectData& data = saved.objects[j];
  build.restored.emplace_back(part, data);
  ApplyPose(part->transform(), data);
  // A mirrored save gives the part a mirrored scale; its hinge limits follow its facing.
  if (LivingBehaviour* living = part->living.get())
    if (LivingPart* motor = living->livingPart.get()) motor->UpdateSide();
  ApplyWeight(part, data, build.hasWeights);
  ApplyLayer(part, data.layer);
  part->isWiresDisabled = !data.displayedWires;
  ApplyFlags(part, data);
  if (part->living && j < saved.livingParts.size()) RestoreLivingState(part, data, saved.livingParts[j]);
  if (part->living && j < saved.texturePixels.size()) RestoreWounds(part, saved.texturePixels[j]);
}

// Health is written first because HandleLivingState() acts on it. The caller makes sure that the
// part is living, so the pointer is used without a check.
void SpawnManager::RestoreLivingState(PhysicalBehaviour* part, const ObjectData& data, const LivingPartData& state) {
  LivingBehaviour* living = part->living.get();
  living->health = state.health;
  // A part saved dead dies again (and a dead head takes the body out of collision).
  living->HandleLivingState();
  living->isFireproof = state.fireproof;
  living->isImmortal = state.immortality;
  living->isUnderwaterBreathing = state.waterBreathing;
  if (LivingPart* motor = living->livingPart.get()) {
    // A part that was torn off belongs to no body any more. Its remembered parent is cleared as
    // well, or ReparentSpawned() would hang it back where it was.
    if (data.destroyed) {
      part->transform()->SetParent(nullptr);
      part->parent = nullptr;
    }
    if (engine::HingeJoint2D* hinge = motor->connectedJoint.get()) {
      // A part that cannot break ignores the saved flag. With a saved health of 40, the value is
      // 40 again after the break, whatever the break took away.
      if (motor->canBreak && state.broken) {
        motor->BreakPart(false);
        // Breaking hurts the part; what it had at the save stands.
        living->health = state.health;
        living->HandleLivingState();
      }
      hinge->SetUseMotor(state.freezed);
    }
  }
  if (state.burning && part->fireDamage) part->fireDamage->StartBurning();
  living->isZombie = state.zombie;
}

// Positions and colors are read in pairs up to the shorter list. Each pixel is both painted and
// noted as painted, and one Apply() after the loop covers them all.
void SpawnManager::RestoreWounds(PhysicalBehaviour* part, const TexturePixelsData& pixels) {
  auto* wounds = part->GetComponent<WoundBehaviour>();
  if (!wounds || pixels.positions.empty()) return;
  size_t count = std::min(pixels.positions.size(), pixels.colors.size());
  for (size_t i = 0; i < count; ++i) {
    wounds->PaintPixel(pixels.positions[i], pixels.colors[i]);
    wounds->AddPaintedPixel(pixels.positions[i]);
  }
  if (wounds->woundedTexture) wounds->woundedTexture->Apply();
}

// Moves the bodies out of the holder but keeps their place in the world, so a contraption mirrored
// through the holder stays mirrored. A body with a mediator goes back below it, and the mediator
// goes to the top of the scene. Others go to their remembered parent, or to the top if there is
// none.
void SpawnManager::ReparentSpawned(const std::vector<PhysicalBehaviour*>& spawned) {
  for (PhysicalBehaviour* body : spawned) {
    if (!body) continue;
    if (ObjectMediator* mediator = body->objectMediator.get()) {
      mediator->transform()->SetParent(nullptr, true);
      body->transform()->SetParent(mediator->transform(), true);
    } else {
      body->transform()->SetParent(body->parent.get(), true);
    }
  }
}

// False for a negative id, an id past the end and the null place of a missing part; the out
// pointer is null in each case. With 5 entries, ids 0 to 4 can succeed.
bool SpawnManager::TryGetSpawnedObject(const std::vector<PhysicalBehaviour*>& spawnedObjects, int32_t id,
                                       PhysicalBehaviour*& spawnedObject) {
  spawnedObject = id >= 0 && id < SafeCount(spawnedObjects) ? spawnedObjects[id] : nullptr;
  return spawnedObject != nullptr;
}

// Some records list the main object in front of its parts although it is not a part itself. With 3
// parts and 4 records whose first equals the main record, that first one is dropped so that record
// j belongs to part j again. Otherwise each part would take the pose of its predecessor. If any
// condition fails, the record is returned unchanged.
ModularObjectData SpawnManager::NormalizeSavedParts(PhysicalBehaviour* mainObject, const ObjectData& mainData,
                                                    const ModularObjectData& data) {
  ModularObject* modular = mainObject ? mainObject->GetComponent<ModularObject>() : nullptr;
  if (!modular || data.objects.empty()) return data;
  const auto& parts = modular->parts;
  bool mainIsPart = std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return p.get() == mainObject; });
  if (mainIsPart || data.objects.size() != parts.size() + 1 || !(data.objects.front() == mainData)) return data;
  ModularObjectData trimmed = data;
  trimmed.objects.erase(trimmed.objects.begin());
  return trimmed;
}

void SpawnManager::ReportRebuildFailure(const Rebuild& build, const std::string& error) {
  std::string text = "Game Version: " + Utility::GetGameVersion() + "\nContraption Version: " + build.data.version +
                     "\n" + "Spawned Objects: " + std::to_string(build.spawned.size()) + "\n" +
                     "Exception Type: RebuildError\n" + "Message: " + error + "\nStackTrace: " + "\nSource: " +
                     "SpawnManager" + "\n" + "TargetSite: SpawnContraption\n" + "Full: " + error;
  engine::Log::Error("SpawnContraption failed:\n" + text);
  ErrorLogDialogue::Offer(*this, kRebuildErrorText, text);
}

engine::Routine SpawnManager::ShowLogSaveInformation(std::string path) {
  return ErrorLogDialogue::ShowLogSaveInformation(std::move(path));
}

// The template stored by SelectMod() wins, even over the id in the given record. The other two
// selecting methods clear it.
engine::GameObject* SpawnManager::FindModTemplate(const ModItemData& modItemData) const {
  if (modTemplate) return modTemplate.get();
  return FindTemplate(modItemData.templatedID);
}

// The out pointer is set only on success. The object joins the undo order after its data has
// loaded, so that order never holds a mod that was destroyed for failing.
engine::Status SpawnManager::SpawnMod(const ModItemData& modItemData, const std::string& fileName,
                                      engine::GameObject*& modObject) {
  modObject = nullptr;
  engine::GameObject* original = FindModTemplate(modItemData);
  if (!original)
    return engine::Status::Fail("SpawnManager: mod \"" + modItemData.name + "\" is built on catalogue item " +
                                std::to_string(modItemData.templatedID) + ", which does not exist");
  modObject = engine::Instantiate(original, Utility::mousePosition(), engine::Quaternion::identity());
  if (isFlipped) {
    engine::Vec3 scale = modObject->transform()->localScale();
    modObject->transform()->SetLocalScale({-scale.x, scale.y, 0});
  }
  engine::Status status = LoadModData(modObject, modItemData, fileName, true);
  if (!status) {
    // A half-made mod would look like its template and save as the mod: it goes.
    engine::Object::DestroyImmediate(modObject);
    modObject = nullptr;
    return engine::Status::Fail("SpawnManager: mod \"" + modItemData.name + "\": " + status.error());
  }
  ActionManager::AddObject(modObject);
  return status;
}

// Works on a copy of the template that already exists. A failure can leave the object partly
// changed, and the callers deal with that differently: SpawnMod() destroys it, while
// LoadSavedMods() keeps it and logs the error.
engine::Status SpawnManager::LoadModData(engine::GameObject* newItem, const ModItemData& mod,
                                         const std::string& fileName, bool applyChildOffsets) {
  PhysicalBehaviour* body = ModBody(newItem);
  if (!body) return engine::Status::Fail("the template \"" + newItem->name + "\" has no physical object");
  // The blood amount is taken only for objects whose body sits below the root, and only from mods
  // of version 0.3.8 or later. Others keep the template's amount.
  if (!newItem->GetComponent<PhysicalBehaviour>() && Utility::IsVersionGreaterOrEqual(mod.VersionOrEmpty(), "0.3.8"))
    if (auto* bleeding = body->GetComponent<LivingBleedingSystem>()) bleeding->SetMaxBlood(mod.entityData.juiceAmount);
  body->itemID = mod.templatedID;
  body->modFileName = fileName;
  body->isMod = true;
  // A blank uuid does not overwrite the one LoadSavedMods() may have put on the body just before.
  if (!IsBlank(mod.uuid)) body->modUuid = mod.uuid;

  auto* modular = body->GetComponent<ModularObject>();
  engine::Status status = modular ? LoadModularObject(body, *modular, mod, applyChildOffsets) : LoadSingleObject(body, mod);
  if (!status) return status;
  LoadWeaponOrBlade(body, mod);
  // Objects with parts got their colliders part by part in LoadModularPart(), so only single
  // objects need them here.
  if (!modular) LoadSingleColliders(newItem, body, mod);
  ApplyModClothOffsets(body, mod.modClothData);
  // Comes last so that whatever reacts to the event finds the mod fully loaded.
  if (auto* modifiable = newItem->GetComponent<ModifiableItem>()) modifiable->CallEvent();
  return engine::Status::Ok();
}

namespace {

// Only the first wearable entry is changed. A missing target, or one that is no cloth, is passed
// over.
void SetClothOffset(PhysicalBehaviour* target, engine::Vec2 offset) {
  if (!target) return;
  auto* cloth = target->GetComponent<ClothBehaviour>();
  if (cloth && !cloth->wearableObjects.empty()) cloth->wearableObjects.front().offset = offset;
}

// Older mod files number the main object 0 and the parts from 1; they say so by having
// no main entry and an id one past the last part.
int ClothIndexShift(const std::vector<engine::Ref<PhysicalBehaviour>>& parts, PhysicalBehaviour* body,
                    const std::vector<ModClothData>& entries) {
  // A main object that is itself a part already has a normal index, so nothing needs shifting.
  if (std::find(parts.begin(), parts.end(), engine::Ref<PhysicalBehaviour>(body)) != parts.end()) return 0;
  bool anyMain = std::any_of(entries.begin(), entries.end(), [](const ModClothData& e) { return e.isMain; });
  bool onePast = std::any_of(entries.begin(), entries.end(),
                             [&](const ModClothData& e) { return e.id == static_cast<int32_t>(parts.size()); });
  // With 3 parts and entries numbered 1 to 3, id 3 is one past the last index and no entry is
  // marked main, so the shift is 1. A single entry marked main is enough to keep it at 0.
  return !anyMain && onePast ? 1 : 0;
}

}  // namespace

// An object without parts takes the offset of the first entry, whatever its id. For the others the
// id selects the part, and ids that fit no part are skipped.
void SpawnManager::ApplyModClothOffsets(PhysicalBehaviour* body, const std::vector<ModClothData>& entries) {
  if (!body || entries.empty()) return;
  auto* modular = body->GetComponent<ModularObject>();
  if (!modular) {
    SetClothOffset(body, entries.front().offset);
    return;
  }
  const auto& parts = modular->parts;
  int shift = ClothIndexShift(parts, body, entries);
  for (const ModClothData& entry : entries) {
    if (entry.isMain || (shift == 1 && entry.id == 0)) {
      SetClothOffset(body, entry.offset);
      continue;
    }
    // With a shift of 1, id 3 becomes index 2, the last of 3 parts. Id 0 would become -1, which is
    // why the main object is handled above.
    int index = entry.id - shift;
    if (index < 0 || index >= static_cast<int>(parts.size())) continue;
    SetClothOffset(parts[index].get(), entry.offset);
  }
}

// Wearing the cloth may move and scale it, so its place in the world is noted first and put back
// afterwards. When Wear() refuses, the function returns false and restores nothing.
bool SpawnManager::RestoreCloth(ClothBehaviour* cloth, WearableBehaviour* wearable) {
  engine::Transform* tr = cloth->transform();
  engine::Vec3 position = tr->position();
  engine::Quaternion rotation = tr->rotation();
  engine::Vec3 scale = tr->lossyScale();
  if (!cloth->Wear(wearable, nullptr, cloth->wearChilds)) return false;
  tr->SetPosition(position);
  tr->SetRotation(rotation);
  engine::Vec3 parentScale = tr->parent() ? tr->parent()->lossyScale() : engine::Vec3{1, 1, 1};
  engine::Vec3 local = tr->localScale();
  auto divided = [](float value, float by) { return by != 0.0f ? value / by : value; };
  // The local scale is the world scale divided by the parent's: a world x of 1.5 under a parent
  // mirrored to -1 becomes -1.5. A zero parent scale would divide by zero. This does occur in z,
  // which SpawnItem() sets to 0 on flipped items, and there the current local value is kept.
  tr->SetLocalScale({divided(scale.x, parentScale.x), divided(scale.y, parentScale.y),
                     parentScale.z != 0.0f ? scale.z / parentScale.z : local.z});
  return true;
}

// The counter is checked again although Awake() found one, because it may have been destroyed
// since.
void SpawnManager::HandleAd() {
  if (!isAdReady || !SpawnCounter::active) return;
  SpawnCounter::active->CountSpawn();
}

// Affects only what is spawned from now on. One FlipCells() call goes with each change of the
// flag, which is why ResetFlip() returns early when nothing is flipped; otherwise the menu cells
// and the flag would drift apart.
void SpawnManager::FlipSide() {
  isFlipped = !isFlipped;
  if (Inventory::Instance) Inventory::Instance->FlipCells();
}

void SpawnManager::ResetFlip() {
  if (!isFlipped) return;
  isFlipped = false;
  if (Inventory::Instance) Inventory::Instance->FlipCells();
}

}  // namespace game

namespace game {

namespace {

// A mod name from a shared save may carry characters no mod file name has; the editor
// writes such names with these left out and ':' and ' ' turned into '_'.
std::string StrippedModName(const std::string& name) {
  // Both slashes are among the dropped characters, so the result holds no path separator. The name
  // "My Mod: v1+2" becomes "My_Mod__v12", and a name made only of dropped characters becomes
  // empty.
  static constexpr std::string_view kDropped = "\\/*?\"<>|+,[]{}=";
  std::string out;
  for (char c : name) {
    if (kDropped.find(c) != std::string_view::npos) continue;
    out += (c == ':' || c == ' ') ? '_' : c;
  }
  return out;
}

bool HasSeparator(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

// The mod file for a saved name, never outside the mods folder whatever the save holds.
std::optional<std::string> FindSavedModFile(const std::string& name) {
  // A name with a path separator is never tried as it stands, only in its stripped form.
  if (!HasSeparator(name)) {
    auto direct = engine::Paths::ResolveInside(ModFolder::path(), name + ModFolder::ending);
    if (direct && engine::Files::IsFile(*direct)) return *direct;
  }
  std::string stripped = StrippedModName(name);
  // An empty name would leave nothing but the file ending to look for.
  if (stripped.empty()) return std::nullopt;
  auto cleaned = engine::Paths::ResolveInside(ModFolder::path(), stripped + ModFolder::ending);
  if (cleaned && engine::Files::IsFile(*cleaned)) return *cleaned;
  return std::nullopt;
}

// A saved uuid decides alone, even if the names differ. Without one, the saved name may match
// either the cell's file name or the mod's own name.
bool CellMatches(const DragCell& cell, const ModItem& saved) {
  if (ModDatabase::IsBlank(saved.uuid))
    return cell.modFileName == saved.fileName || cell.modItemData.name == saved.fileName;
  return cell.modItemData.uuid == saved.uuid;
}

// Needs a uuid, as the cache is searched by nothing else. If the cache knows the mod but not its
// file name, the saved name stays.
bool ResolveFromCache(const ModItem& saved, ModItemData& data, std::string& fileName) {
  ModDatabase* cache = ModDatabase::Instance;
  if (ModDatabase::IsBlank(saved.uuid) || !cache || !cache->TryGetModItem(saved.uuid, data)) return false;
  std::string cachedName;
  if (cache->TryGetModFileName(saved.uuid, cachedName) && !ModDatabase::IsBlank(cachedName)) fileName = cachedName;
  return true;
}

bool ResolveFromCells(const ModItem& saved, Inventory* inventory, ModItemData& data, std::string& fileName) {
  if (!inventory) return false;
  for (const engine::Ref<DragCell>& ref : inventory->spawnedCells) {
    DragCell* cell = ref.get();
    if (!cell || !cell->isMod || !CellMatches(*cell, saved)) continue;
    data = cell->modItemData;
    fileName = cell->modFileName;
    return true;
  }
  return false;
}

// For a mod inside a pack, the data is that of the single mod while the file name is that of the
// pack file.
bool ResolveFromPreloaded(const ModItem& saved, ModItemData& data, std::string& fileName) {
  ModDatabase* cache = ModDatabase::Instance;
  if (!cache) return false;
  // A copy: finding a mod must not depend on the cache staying as it is.
  std::vector<ModDatabase::PreloadedFile> files = cache->GetPreloadedFiles();
  for (const auto& [record, path] : files) {
    std::string stem = std::filesystem::path(path).stem().string();
    if (SpawnManager::TryFindSavedMod(record, saved, stem, data)) {
      fileName = stem;
      return true;
    }
  }
  return false;
}

// The error is set only when a file was found but could not be read or parsed. A missing file, or
// one holding a different mod, just returns false, and LoadSavedMods() reports that as not found.
bool ResolveFromFile(const ModItem& saved, ModItemData& data, std::string& fileName, std::string* error) {
  if (saved.fileName.empty()) return false;
  std::optional<std::string> path = FindSavedModFile(saved.fileName);
  if (!path) return false;
  auto text = engine::Files::ReadText(*path, FileLimits::kModBytes);
  auto record = text ? engine::Records::FromJson<ModItemData>(*text) : engine::Result<ModItemData>::Fail(text.error());
  if (!record) {
    if (error) *error = *path + ": " + record.error();
    return false;
  }
  fileName = std::filesystem::path(*path).stem().string();
  // A fitting file name is not enough: the content must match too, so a file whose uuid differs
  // from the saved one is refused.
  return SpawnManager::TryFindSavedMod(*record, saved, fileName, data);
}

}  // namespace

// The sources are tried in order and the first hit ends the search, so the disk is read only when
// the loaded mods have no match. The file name starts as the saved one, for sources that know no
// better.
bool SpawnManager::TryResolveSavedMod(const ModItem& saved, Inventory* inventory, ModItemData& data,
                                      std::string& fileName, std::string* error) {
  data = ModItemData{};
  fileName = saved.fileName;
  return ResolveFromCache(saved, data, fileName) || ResolveFromCells(saved, inventory, data, fileName) ||
         ResolveFromPreloaded(saved, data, fileName) || ResolveFromFile(saved, data, fileName, error);
}

// A pack never matches as a whole; its members are searched one by one, nested packs included.
// Members are tested with an empty file name, so a save without a uuid that names just the pack
// file does not pick an arbitrary member.
bool SpawnManager::TryFindSavedMod(const ModItemData& candidate, const ModItem& saved, const std::string& fileName,
                                   ModItemData& data) {
  if (candidate.IsPack()) {
    for (const ModItemData& member : candidate.combinedMods)
      if (TryFindSavedMod(member, saved, "", data)) return true;
    return false;
  }
  bool found = false;
  if (ModDatabase::IsBlank(saved.uuid))
    found = !ModDatabase::IsBlank(saved.fileName) && (candidate.name == saved.fileName || fileName == saved.fileName);
  else
    found = candidate.uuid == saved.uuid;
  if (found) data = candidate;
  return found;
}

// Mods are handled one by one, and a mod that is missing or fails does not stop the rest. Its
// object stays in the scene as the template made it or as far as loading got.
void SpawnManager::LoadSavedMods(const std::vector<PhysicalBehaviour*>& spawnedObjects,
                                 const std::vector<ModItem>& mods, Inventory* inventory) {
  for (const ModItem& saved : mods) {
    PhysicalBehaviour* body = nullptr;
    if (!TryGetSpawnedObject(spawnedObjects, saved.id, body)) continue;
    // Set before the search, so that an object whose mod cannot be found is still marked as a mod
    // and keeps its saved name and uuid.
    body->modFileName = saved.fileName;
    body->isMod = true;
    body->modUuid = saved.uuid;
    ModItemData record;
    std::string fileName;
    std::string error;
    if (TryResolveSavedMod(saved, inventory, record, fileName, &error)) {
      engine::Status status = LoadModData(body->gameObject(), record, fileName, false);
      if (!status) error = status.error();
    } else if (error.empty()) {
      engine::Log::Warning("Contraption mod '" + saved.fileName + "' (" + saved.uuid + ") was not found.");
    }
    if (!error.empty())
      engine::Log::Warning("Failed to load mod '" + saved.fileName + "' (" + saved.uuid + "):\n" + error);
  }
}

// Puts back what a mod's properties may have changed. Mass is used only if the contraption's
// version is recent enough to store it. Gravity and freezing work one way: a record with gravity
// on and no freezing leaves the mod's own settings alone.
void SpawnManager::ApplySavedPhysics(PhysicalBehaviour* target, const ObjectData& data, const std::string& version) {
  engine::Rigidbody2D* rb = target ? target->rb.get() : nullptr;
  if (!rb) return;
  if (Utility::IsVersionGreaterOrEqual(version, ContraptionData::kWeightVersion)) rb->SetMass(data.weight);
  if (!data.gravity) rb->SetGravityScale(0);
  if (data.freezing) rb->SetBodyType(engine::RigidbodyType2D::Static);
}

}  // namespace game
