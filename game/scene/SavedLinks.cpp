/*
 * Puts back what joins and alters the objects of a saved scene once they have been spawned.
 * Records name objects by number, and Resolve turns a number into the spawned body at that
 * position, so the spawned list must keep the order the save was numbered in. RestorePins and
 * RestoreStates are separate entry points; the latter runs one step per kind of record and ends
 * with the cables. A record whose body or component is absent is skipped, so one gap does not stop
 * the rest.
 */
#include "game/scene/SavedLinks.h"

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ActionManager.h"
#include "game/core/AffectedTexture.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/DynamicLayerGroup.h"
#include "game/core/EnviromentSettings.h"
#include "game/core/ItemAPI.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/core/StartRandomAction.h"
#include "game/core/StoredData.h"
#include "game/core/UIButtonsManager.h"
#include "game/core/UIGameButtonBehaviour.h"
#include "game/core/Utility.h"
#include "game/items/devices/MusicPlayerBehaviour.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "game/items/devices/PhotoBehaviour.h"
#include "game/items/weapons/WheelBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/LivingPart.h"
#include "game/living/WearableBehaviour.h"
#include "game/living/WoundBehaviour.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/Pin.h"
#include "game/tools/PinTool.h"
#include "game/tools/ToolsManager.h"
#include "game/tools/WireBehaviour.h"
#include "game/tools/WireTool.h"

namespace game {

SavedLinks::SavedLinks(const ContraptionData& data, const std::vector<PhysicalBehaviour*>& spawned,
                       engine::Transform* holder)
    : data_(data), spawned_(spawned), holder_(holder) {}

// With three spawned objects the ids 0 to 2 are in range, while -1 and 3 give null. An entry in
// range can be null as well, so callers test the result either way.
PhysicalBehaviour* SavedLinks::Resolve(int32_t id) const {
  if (id < 0 || id >= static_cast<int32_t>(spawned_.size())) return nullptr;
  return spawned_[static_cast<size_t>(id)];
}

void SavedLinks::RestorePins() const {
  PinTool* tool = ToolsManager::Instance ? ToolsManager::Instance->pinTool.get() : nullptr;
  if (!tool) return;
  for (const PinData& saved : data_.pins) {
    engine::GameObject* prefab = saved.isUndestructible ? tool->unbreakablePinPrefab.get() : tool->pinPrefab.get();
    if (!prefab) continue;
    // The pin starts under the holder so that its saved position is read in the holder's space,
    // and is then released with its world position kept. With an unrotated, unscaled holder at
    // (10, 0), a saved (2, 1) ends at (12, 1).
    engine::GameObject* made = engine::Instantiate(prefab, holder_, false);
    made->transform()->SetLocalPosition(saved.position);
    made->transform()->SetParent(nullptr, true);
    auto* pin = made->GetComponent<Pin>();
    if (!pin) continue;
    // Both bodies are assigned before MakeJoint. A pin saved with a single id keeps the prefab's
    // second body.
    if (!saved.connectionIDs.empty()) pin->firstBody = Resolve(saved.connectionIDs[0]);
    if (saved.connectionIDs.size() > 1) pin->secondBody = Resolve(saved.connectionIDs[1]);
    pin->MakeJoint();
  }
}

void SavedLinks::RestoreStates() const {
  RestoreBodies();
  RestoreGrabs();
  RestoreButtons();
  RestoreWheels();
  RestoreMusicPlayers();
  RestoreParameters();
  RestoreRandomActions();
  RestoreNoteBlocks();
  RestorePhotos();
  RestoreClothes();
  RestoreSortingOrders();
  RestoreUnbreakable();
  RestoreCutPictures();
  RestoreStoredData();
  RestoreCables();
}

namespace {

// Follows the links from a body part to the humanoid that owns it, so a creature record may name
// any part that has them. A break anywhere in the chain gives null.
HumanoidBehaviour* BodyOf(PhysicalBehaviour* part) {
  LivingBehaviour* living = part ? part->living.get() : nullptr;
  LivingPart* motor = living ? living->livingPart.get() : nullptr;
  return motor ? motor->humanBeh.get() : nullptr;
}

void RestoreCreature(HumanoidBehaviour& body, const CreatureData& saved, bool hasBlood) {
  // Forces are matched to parts by index, and the shorter list sets the limit: twelve saved forces
  // on ten parts use the first ten.
  size_t forces = std::min(saved.forces.size(), body.bodyPartsBeh.size());
  for (size_t i = 0; i < forces; ++i)
    if (LivingPart* part = body.bodyPartsBeh[i].get()) part->force = saved.forces[i];
  // A negative animation or emote number means there is nothing to apply.
  if (saved.animation >= 0) body.SetAnimation(saved.animation);
  if (saved.emote >= 0)
    if (HumanoidEmoteController* emotes = body.emoteController.get()) emotes->SetEmote(saved.emote);
  if (BerserkModBehaviour* fighter = body.berserkModBehaviour.get()) {
    if (saved.berserkMode) fighter->GoBerserk();
    // The team is restored even without berserk mode, and after GoBerserk, so the saved team is
    // the last one set.
    fighter->SetTeam(static_cast<BerserkModBehaviour::BerserkTeams>(saved.berserkTeam));
  }
  // The flag is worked out once for the whole save. Without liquid amounts in it, creatures keep
  // the blood they were spawned with instead of taking the record's value.
  if (hasBlood && body.bleedingSystem) {
    body.bleedingSystem->SetMaxBlood(saved.liquidAmount);
    body.bleedingSystem->SetBlood(saved.liquidAmount, false);
  }
}

}  // namespace

void SavedLinks::RestoreBodies() const {
  bool hasBlood = data_.HasLiquidAmounts();
  for (const CreatureData& saved : data_.creatures)
    if (HumanoidBehaviour* body = BodyOf(Resolve(saved.id))) RestoreCreature(*body, saved, hasBlood);
}

void SavedLinks::RestoreGrabs() const {
  for (const GrabbedData& saved : data_.grabbed) {
    PhysicalBehaviour* arm = Resolve(saved.handId);
    PhysicalBehaviour* held = Resolve(saved.grabbedId);
    // The arm's links are followed only when the held object was found too, so the hand is never
    // told to grab null.
    LivingBehaviour* living = arm && held ? arm->living.get() : nullptr;
    LivingPart* motor = living ? living->livingPart.get() : nullptr;
    if (HandBehaviour* hand = motor ? motor->handBehaviour.get() : nullptr) hand->GrabDirectly(held);
  }
}

void SavedLinks::RestoreClothes() const {
  for (const ClothData& saved : data_.clothes) {
    PhysicalBehaviour* clothBody = Resolve(saved.clothId);
    PhysicalBehaviour* wearer = Resolve(saved.wearableId);
    auto* cloth = clothBody ? clothBody->GetComponent<ClothBehaviour>() : nullptr;
    auto* wearable = wearer ? wearer->GetComponent<WearableBehaviour>() : nullptr;
    // A broken record loses its cloth only; the rest of the scene still comes back.
    if (!cloth || !wearable) {
      engine::Log::Warning("[SpawnManager] saved cloth " + std::to_string(saved.clothId) + " on " +
                           std::to_string(saved.wearableId) + " does not resolve to a cloth and a wearer; skipped");
      continue;
    }
    // A cloth that is already worn by now is left as it is.
    if (cloth->isWeared) continue;
    if (!SpawnManager::RestoreCloth(cloth, wearable))
      engine::Log::Info("failed to wear " + clothBody->gameObject()->name);
  }
}

void SavedLinks::RestoreButtons() const {
  UIButtonsManager* buttons = UIButtonsManager::Instance;
  if (data_.bindedButtons.empty() || !buttons) return;
  // The sources are gathered first because the manager binds them in a single call. They keep the
  // saved order, without the ids that lead to no signal source.
  std::vector<SignalSource*> sources;
  for (int32_t id : data_.bindedButtons)
    if (PhysicalBehaviour* body = Resolve(id))
      if (auto* source = body->GetComponent<SignalSource>()) sources.push_back(source);
  buttons->BindSaveButtons(sources, data_.name);
  for (const DockedButtonData& docked : data_.dockedButtonsData) {
    PhysicalBehaviour* body = Resolve(docked.objectId);
    auto* source = body ? body->GetComponent<SignalSource>() : nullptr;
    // Docking needs the button that the binding above provides, so it comes second and passes over
    // sources that have none.
    if (source && source->bindedButton) source->bindedButton->DockAt(docked.position);
  }
}

void SavedLinks::RestoreWheels() const {
  for (const WheelData& saved : data_.wheels) {
    // Records of wheels that are not reversed are not even resolved, as a freshly spawned wheel
    // needs no change.
    PhysicalBehaviour* body = saved.isReversed ? Resolve(saved.id) : nullptr;
    if (auto* wheel = body ? body->GetComponent<WheelBehaviour>() : nullptr) wheel->Reverse();
  }
}

void SavedLinks::RestoreMusicPlayers() const {
  for (const MusicPlayerData& saved : data_.musicPlayers) {
    PhysicalBehaviour* body = Resolve(saved.id);
    auto* player = body ? body->GetComponent<MusicPlayerBehaviour>() : nullptr;
    if (!player) continue;
    // Embedded audio takes precedence; the path is used only when the record carries no audio
    // data.
    if (saved.audio.empty()) {
      player->LoadClipDirectly(saved.audioPath, saved.playing);
    } else {
      // The decode waits for the end of the frame, on a service that outlives the player's
      // first frames.
      engine::Behaviour* host = SpawnManager::Instance ? static_cast<engine::Behaviour*>(SpawnManager::Instance) : player;
      host->StartCoroutine(player->LoadAudioDataDirectly(saved.audio, saved.playing));
    }
  }
}

void SavedLinks::RestoreNoteBlocks() const {
  for (const NoteBlockData& saved : data_.noteBlocks) {
    PhysicalBehaviour* body = Resolve(saved.id);
    if (auto* block = body ? body->GetComponent<NoteBlockBehaviour>() : nullptr) block->currentNoteNumber = saved.note;
  }
}

void SavedLinks::RestorePhotos() const {
  for (const PhotoData& saved : data_.photos) {
    PhysicalBehaviour* body = Resolve(saved.id);
    if (auto* photo = body ? body->GetComponent<PhotoBehaviour>() : nullptr) photo->SetImageBase64(saved.texture);
  }
}

void SavedLinks::RestoreParameters() const {
  for (const ParameterData& saved : data_.parameters) {
    PhysicalBehaviour* body = Resolve(saved.id);
    auto* parameter = body ? body->GetComponent<ParameterBehaviour>() : nullptr;
    if (!parameter) continue;
    parameter->_string = saved._string;
    parameter->_float = saved._float;
    // The display is refreshed after both the text and the number are in place.
    parameter->TrySetDisplay();
    // The switch is set only if the record holds a value for it and the object has such a
    // parameter.
    if (saved.hasBool && parameter->hasBoolParameter) parameter->SetBool(saved._bool);
    if (parameter->hasColorParameter) {
      // The saved colour wins over a random one, black included.
      parameter->randomStartColors.clear();
      // The saved red, green and blue are used, with alpha fixed at fully opaque.
      parameter->ChangeColor({saved.color.r, saved.color.g, saved.color.b, 1.0f});
    }
  }
}

void SavedLinks::RestoreRandomActions() const {
  for (const RandomActions& saved : data_.randomActions) {
    PhysicalBehaviour* body = Resolve(saved.id);
    auto* action = body ? body->GetComponent<StartRandomAction>() : nullptr;
    if (!action) continue;
    // The saved outcome stands: no new draw at start.
    action->isChoiceBlocked = true;
    // The action fires again only if the saved outcome was true; otherwise blocking the choice is
    // all that happens.
    if (saved.value) action->TriggerEvent();
  }
}

void SavedLinks::RestoreSortingOrders() const {
  for (const SortingData& saved : data_.sortingLayers) {
    PhysicalBehaviour* body = Resolve(saved.id);
    if (!body) continue;
    // A layer group takes precedence over the body's own renderer, and only one of the two
    // receives the saved order.
    if (auto* group = body->GetComponent<DynamicLayerGroup>()) {
      group->SetLayer(saved.sortingOrder);
    } else if (auto* renderer = body->GetComponent<engine::SpriteRenderer>()) {
      renderer->sortingOrder = saved.sortingOrder;
    }
  }
}

// Being in the list is the whole record: listed objects become unbreakable, and the others are not
// touched.
void SavedLinks::RestoreUnbreakable() const {
  for (const UnbreakableObject& saved : data_.unbreakableObjects) {
    PhysicalBehaviour* body = Resolve(saved.id);
    if (auto* destruction = body ? body->GetComponent<DestructionBehaviour>() : nullptr)
      destruction->SetUnbreakableState(true);
  }
}

void SavedLinks::RestoreCutPictures() const {
  for (const AffectedItem& saved : data_.affectedItems) {
    PhysicalBehaviour* body = Resolve(saved.id);
    if (!body) continue;
    auto* cut = body->gameObject()->AddComponent<AffectedTexture>();
    // The body is given its new component before any picture work begins.
    body->affectedTexture = cut;
    // For living bodies the wound textures and sprite are created before the saved pixels are
    // handed to Initialize.
    if (body->living)
      if (auto* wounds = body->GetComponent<WoundBehaviour>()) {
        wounds->CreateTextures();
        wounds->CreateSprite();
      }
    // The pixels are applied only to bodies that slicing or lava can affect. Other bodies still
    // receive the component, and the collider step below if the record asks for it.
    if (body->affectedBySlice || body->affectedByLava) cut->Initialize(body, saved.pixels);
    if (saved.collider) {
      ItemAPI::GenerateCollision(body->gameObject(), true);
      cut->affectedCollider = true;
    }
  }
}

void SavedLinks::RestoreStoredData() const {
  for (const SavedStoredData& saved : data_.savedStoredData) {
    PhysicalBehaviour* body = Resolve(saved.id);
    auto* stored = body ? body->GetComponent<StoredData>() : nullptr;
    if (!stored) continue;
    // Every list replaces what the template has: an absent one means an empty one.
    stored->SetBoolList(saved.bools.value_or(std::vector<StoredData::BoolKV>{}));
    stored->SetFloatList(saved.floats.value_or(std::vector<StoredData::FloatKV>{}));
    stored->SetStringList(saved.strings.value_or(std::vector<StoredData::StringKV>{}));
    // The notification comes after all three lists, so its handlers do not see a mix of saved and
    // template values.
    stored->OnDataLoaded();
  }
}

void SavedLinks::RestoreCables() const {
  for (const WireData& wire : data_.wires) RestoreCable(wire);
}

namespace {

engine::Transform* NewEndPoint() { return engine::GameObject::Create("Wire Point")->transform(); }

// A local z of 0 still inherits the parent's depth: under an unrotated parent at z 5 the point
// lies at world z 5. This brings it to 0 without moving it in x and y.
void ZeroWorldZ(engine::Transform* point) {
  engine::Vec3 at = point->position();
  point->SetPosition({at.x, at.y, 0.0f});
}

void ListWithBreakingBody(PhysicalBehaviour* body, engine::GameObject* cable) {
  if (body && body->destruction) body->destruction->connectedWires.push_back(cable);
}

}  // namespace

// The sockets are made by the restored objects; the link finds them by key a moment later.
void SavedLinks::RestoreLogicLink(const WireData& saved, DataWire& link) const {
  // The link is marked even when there is no spawn manager to run the connections.
  link.creatingBySave = true;
  SpawnManager* runner = SpawnManager::Instance;
  if (!runner) return;
  for (const LogicConnectionData& entry : saved.sockets) {
    PhysicalBehaviour* from = Resolve(entry.fromObjId);
    PhysicalBehaviour* to = Resolve(entry.toObjId);
    // Each socket pair gets its own coroutine, so a pair with a missing object does not hold up
    // the others.
    if (from && to)
      runner->StartCoroutine(link.DelayedConnection(from, to, entry.fromSocketKey, entry.toSocketKey));
  }
}

// Works in a fixed order: reject records that cannot be rebuilt, create the cable, place its two
// end points, hand them over, connect, and lastly restore the rope length. The second end is
// either on a body or, for a world end, at a fixed point saved in the holder's space.
void SavedLinks::RestoreCable(const WireData& saved) const {
  auto count = static_cast<int32_t>(spawned_.size());
  bool worldEnd = saved.secondConnectedNumber == WireData::kWorldEnd;
  PhysicalBehaviour* first = Resolve(saved.firstConnectedNumber);
  PhysicalBehaviour* second = Resolve(saved.secondConnectedNumber);
  WireTool* tool = WireTool::Instance;
  // An unsaved end, an unknown cable type or a missing tool drops the record without a warning.
  // The type indexes the tool's wire list, hence the range check.
  if (saved.secondConnectedNumber == WireData::kUnsavedEnd || saved.id < 0 || !tool ||
      saved.id >= static_cast<int32_t>(tool->wires.size()))
    return;
  // An end whose object did not come back would take its local offset as a world
  // position and pin the cable near the origin.
  if (saved.secondConnectedNumber >= count || !first || (!worldEnd && !second)) {
    engine::Log::Warning("A saved cable joins an object that is not in the save; it is left out");
    return;
  }
  engine::GameObject* prefab = tool->wires[static_cast<size_t>(saved.id)].cablePrefab.get();
  if (!prefab) return;
  engine::GameObject* made = engine::Instantiate(prefab, engine::Vec3{}, engine::Quaternion::identity());
  if (EnviromentSettings::Instance && EnviromentSettings::Instance->isRopeHidden) made->SetActive(false);
  auto* cable = made->GetComponent<WireBehaviour>();
  if (!cable) return;
  ActionManager::AddWire(cable);

  engine::Transform* a = NewEndPoint();
  engine::Transform* b = NewEndPoint();
  // A world end borrows the holder as parent just long enough for its saved local position to be
  // converted. It is released further down, after the position is set.
  if (worldEnd) b->SetParent(holder_, false);
  // The first body decides whether the cable is hidden; data wires are exempt.
  if (first->isWiresDisabled && !cable->isDataWire()) {
    cable->isLocallyDisabledDisplay = true;
    made->SetActive(false);
  }
  a->SetParent(first->transform(), false);
  if (second) b->SetParent(second->transform(), false);
  // Both points must have their parents by now, because the saved positions are offsets in the
  // parent's space.
  a->SetLocalPosition({saved.firstPosition.x, saved.firstPosition.y, 0.0f});
  b->SetLocalPosition({saved.secondPosition.x, saved.secondPosition.y, 0.0f});
  if (worldEnd) b->SetParent(nullptr, true);
  // Flattening comes last, once the final parents are set, as it works on world positions.
  ZeroWorldZ(a);
  ZeroWorldZ(b);

  cable->firstPoint = a;
  cable->secondPoint = b;
  cable->firstConnectionBehaviour = first;
  ListWithBreakingBody(first, made);
  // For a world end the second body is null, which the helper accepts.
  ListWithBreakingBody(second, made);
  if (!saved.sockets.empty() && cable->dataWire) RestoreLogicLink(saved, *cable->dataWire);
  // Connect runs after the end points, the first body and the logic link have been set up.
  cable->Connect();
  if (engine::DistanceJoint2D* rope = cable->distanceJoint.get()) {
    // Automatic distance is switched off first; otherwise the joint could replace the saved length
    // with the current gap between its anchors.
    rope->SetAutoConfigureDistance(false);
    rope->SetDistance(saved.distance);
  }
  // Assigned again after Connect, so the saved first body stands whatever connecting did to the
  // field.
  cable->firstConnectionBehaviour = first;
  cable->id = saved.id;
  first->connectedWires.push_back(cable);
}

}  // namespace game
