/*
 * Turns the selected objects into a contraption record, pictures them and hands the result to the
 * file writer and the page. SaveContraption drives the order: flatten the selection into
 * savedObjects, move it to the picture layer, frame and render, put the layers back, then write
 * the records. An object's place in savedObjects is its number in the side records and links, so
 * the list must not change while records are written. Positions in world space are stored relative
 * to the centre of the picture's box.
 */
#include "game/scene/ContraptionManager.h"

#include "game/items/devices/DataWire.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Zlib.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "game/core/AffectedTexture.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/DialogueManager.h"
#include "game/core/EnviromentSettings.h"
#include "game/core/FireDamage.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/core/UIGameButtonBehaviour.h"
#include "game/items/weapons/WheelBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/core/ModularObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/StartRandomAction.h"
#include "game/core/StoredData.h"
#include "game/core/Utility.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/HandBehaviour.h"
#include "game/items/devices/MusicPlayerBehaviour.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "game/items/devices/PhotoBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/WoundBehaviour.h"
#include "game/scene/ContraptionLoader.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/ErrorLogDialogue.h"
#include "game/tools/DragTool.h"
#include "game/tools/Pin.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/WireBehaviour.h"

namespace game {

namespace {

// Counted in real time, so the dialogue also appears while game time is stopped.
constexpr double kMatrixDelaySeconds = 0.3;  // real time
// The health a body part starts with.
constexpr float kUntouchedHealth = 100.0f;

// Stands in for a part that no longer exists, so the parts after it keep their places.
ObjectData MissingPart() {
  ObjectData missing;
  missing.destroyed = true;
  return missing;
}

engine::Vec2 Xy(engine::Vec3 v) { return {v.x, v.y}; }

}  // namespace

void ContraptionManager::Awake() {
  Instance = this;
  // Also registers as the active store, through which a contraption can be saved without naming
  // this class.
  ContraptionStore::active = this;
}

void ContraptionManager::OnDestroy() {
  // Each pointer is cleared only if it still names this object, so that a newer manager is not
  // unregistered.
  if (Instance == this) Instance = nullptr;
  if (ContraptionStore::active == this) ContraptionStore::active = nullptr;
}

// Saves the current selection. A normal save writes a file and adds a cell, a copy only adds a
// cell, and an autosave does neither and just returns the data. On failure outData stays empty and
// centrePosition zero.
engine::Status ContraptionManager::SaveContraption(const std::string& name, ContraptionData& outData,
                                                   engine::Vec3& centrePosition, bool isCopy, bool isAutoSave) {
  outData = ContraptionData{};
  centrePosition = {};
  ContraptionData data;
  // An autosave's name is kept as given; other names are cleaned because they become file names.
  data.name = isAutoSave ? name : ContraptionSaving::FileName(name);
  data.version = Utility::GetGameVersion();
  if (!CollectSavedObjects(isAutoSave))
    return engine::Status::Fail("The selection holds an item that cannot be saved on this map");

  // The box is needed twice: to frame the camera, and as the origin for stored positions.
  engine::Bounds box = TakePictureLayer();
  FrameCamera(box);
  engine::Status status = MakePreview(Xy(box.center), data.icon, true);
  // Runs before the status is looked at, so a failed picture does not leave objects on the picture
  // layer. The records below also read the layers and need the real ones.
  RestorePhysicLayers(&savedObjects);
  if (!status) {
    ShowSaveError("Saving contraption '" + data.name + "' failed: " + status.error());
    return status;
  }
  centrePosition = box.center;
  data.bounds = box;
  WriteRecords(data, centrePosition);
  // The selection is emptied once the records exist. A failed picture returns earlier and leaves
  // it in place; a failed file write comes later and finds it already empty.
  SelectingManager::selectedObjects.clear();

  if (!isCopy && !isAutoSave) {
    if (status = ContraptionSaving::Save(data); !status) {
      ShowSaveError("Writing contraption '" + data.name + "' failed: " + status.error());
      return status;
    }
  }
  if (!isAutoSave) {
    // The cell names the file the save wrote, whose name was cleaned to stay in the folder.
    auto file = ContraptionSaving::FilePath(data.name);
    std::string path = file ? *file : ContraptionSaving::path() + data.name + ContraptionSaving::ending;
    ContraptionLoader* loader = contraptionLoader ? contraptionLoader.get() : ContraptionLoader::Instance;
    // The loader gets the data before it is moved into outData below.
    if (loader) loader->InitializeContraption(data, path, true, isCopy);
  }
  // Filled last, so the caller sees either a complete contraption or an empty one.
  outData = std::move(data);
  return engine::Status::Ok();
}

// Flattens the selection into savedObjects, with the parts of a modular object following one
// another in template order. Returns false only when a manual save holds the secret item while the
// bunker is open.
bool ContraptionManager::CollectSavedObjects(bool isAutoSave) {
  auto& selected = SelectingManager::selectedObjects;
  auto isSecret = [this](const engine::Ref<PhysicalBehaviour>& entry) {
    return isSecretBunkerOpen && entry && entry->itemID == kSecretItemId;
  };
  // Looked for before anything is touched, so that a refused save leaves the selection
  // exactly as it was, tints included.
  if (!isAutoSave && std::any_of(selected.begin(), selected.end(), isSecret)) {
    StartCoroutine(MatrixDialogue());
    return false;
  }
  // For an autosave the secret items are dropped and the rest is saved; a manual save has none
  // left at this point.
  std::erase_if(selected, isSecret);

  savedObjects.clear();
  for (const engine::Ref<PhysicalBehaviour>& ref : selected) {
    PhysicalBehaviour* entry = ref.get();
    if (!entry) continue;
    // Takes the selection tint off so that it does not show in the picture. An alpha of 0 is read
    // as no saved colour.
    if (!isAutoSave && entry->spriteRenderer && entry->savedColor.a > 0)
      entry->spriteRenderer->color = entry->savedColor;
    // Selecting one part is enough to save the whole object: the part leads to its main object,
    // and from there to all parts.
    PhysicalBehaviour* main = entry->mainObject.get();
    if (!main) {
      // An object without a main object and with a negative item id cannot be written as a top
      // level entry, so it is left out.
      if (entry->itemID < 0) continue;
      if (!entry->modularObject) {
        savedObjects.emplace_back(entry);
        continue;
      }
      // A modular object without a main object acts as its own main.
      main = entry;
    }
    if (ModularObject* modular = main->modularObject.get()) AppendModular(main, *modular);
    else MoveToEnd(main);
  }
  return true;
}

void ContraptionManager::AppendModular(PhysicalBehaviour* main, ModularObject& modular) {
  const auto& parts = modular.parts;
  // A main object that is not among its own parts is put in front of them; otherwise it takes its
  // place in the part order.
  bool mainIsPart = std::any_of(parts.begin(), parts.end(), [main](const auto& p) { return p.get() == main; });
  if (!mainIsPart) MoveToEnd(main);
  for (const engine::Ref<PhysicalBehaviour>& part : parts) {
    // Moving instead of adding keeps each live part once. With parts T, H, L and both H and L
    // selected, the second pass lifts T, H and L out and appends them again, and the order is
    // still T, H, L.
    if (PhysicalBehaviour* live = part.get()) MoveToEnd(live);
    else savedObjects.emplace_back(nullptr);  // keeps the slot of a missing part
  }
}

void ContraptionManager::MoveToEnd(PhysicalBehaviour* body) {
  std::erase_if(savedObjects, [body](const engine::Ref<PhysicalBehaviour>& p) { return p.get() == body; });
  savedObjects.emplace_back(body);
}

int32_t ContraptionManager::IndexOfSaved(const PhysicalBehaviour* body) const {
  // Needed because savedObjects can hold empty slots: a null search would match one and return it
  // as a real number.
  if (!body) return -1;
  for (size_t i = 0; i < savedObjects.size(); ++i)
    if (savedObjects[i].get() == body) return static_cast<int32_t>(i);
  // -1 means the body is not part of this save; callers drop the link or store it as such.
  return -1;
}

engine::Bounds ContraptionManager::TakePictureLayer() {
  engine::Bounds box;
  for (const engine::Ref<PhysicalBehaviour>& ref : savedObjects) {
    PhysicalBehaviour* body = ref.get();
    if (!body) continue;
    engine::GameObject* object = body->gameObject();
    // A body already on the picture layer keeps the layer noted before. Noting it again would make
    // the picture layer its own and it could never be put back.
    if (object->layer() != screenshotLayer) body->savedPhysicLayer = object->layer();
    object->SetLayer(screenshotLayer);
    // Hidden bodies have changed layer but do not widen the picture.
    if (!object->activeInHierarchy() || !body->spriteRenderer) continue;
    engine::Bounds bounds = body->spriteRenderer->bounds();
    engine::Vec3 size = box.size();
    // The first bounds replace the empty box; encapsulating them would stretch it to the world
    // origin.
    if (size.x == 0 && size.y == 0 && size.z == 0) box = bounds;
    else box.Encapsulate(bounds);
  }
  return box;
}

void ContraptionManager::FrameCamera(const engine::Bounds& box) {
  engine::Camera* camera = screenshotCamera.get();
  if (!camera) return;
  float w = box.size().x, h = box.size().y;
  float aspect = camera->aspect();
  // The size is half the visible height. A box 8 wide and 2 high at aspect 2 is limited by its
  // width: 8 / (2 * 2) = 2 shows 4 high and 8 wide. A box 2 wide and 4 high is limited by its
  // height: 4 / 2 = 2. The test of h also avoids a division by zero.
  float size = (h > 0 && aspect > w / h) ? h / 2 : w / (2 * aspect);
  // A box without extent would give a camera that sees nothing.
  if (size > 0) camera->orthographicSize = size;
}

// Photographs what lies on the camera's layer around the position and encodes it, as a small
// zlib-packed PNG with compress or a plain full size PNG without. Expects the orthographic size to
// be set by the caller. On failure bytes stays empty.
engine::Status ContraptionManager::MakePreview(engine::Vec2 position, std::vector<uint8_t>& bytes, bool compress) {
  bytes.clear();
  engine::Camera* camera = screenshotCamera.get();
  if (!camera) return engine::Status::Fail("the scene has no picture camera");
  engine::GameObject* cameraObject = camera->gameObject();
  // The camera object is active only during this call; every path after this point reaches the
  // line that switches it off again.
  cameraObject->SetActive(true);
  engine::Transform* tr = camera->transform();
  // Only x and y follow the subject; the camera's own depth is kept.
  tr->SetPosition({position.x, position.y, tr->position().z});
  int w = camera->pixelWidth(), h = camera->pixelHeight();
  if (compress) {
    // The division can reach 0 on a tiny view, and a texture needs at least one pixel each way.
    w = std::max(1, w / kIconDivisor);
    h = std::max(1, h / kIconDivisor);
  }
  auto texture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
  engine::Status status = texture ? engine::Status::Ok() : engine::Status::Fail(texture.error());
  // Without a graphics device nothing is rendered and the texture is encoded as it was created, so
  // saving still works there.
  if (status && engine::GraphicsDevice::Get()) {
    auto target = std::make_shared<engine::RenderTexture>(w, h, 24);
    // The caller may have set its own target, as sharing does, so it is put back right after the
    // render.
    std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture;
    camera->targetTexture = target;
    camera->Render();
    camera->targetTexture = previous;
    status = (*texture)->ReadPixels(target.get(), {0, 0, w, h}, 0, 0);
    target->Release();
  }
  if (status) {
    if (compress) {
      auto icon = CompressTexture(**texture);
      if (icon) bytes = std::move(*icon);
      else status = engine::Status::Fail(icon.error());
    } else {
      auto png = (*texture)->EncodeToPNG();
      if (png) bytes = std::move(*png);
      else status = engine::Status::Fail(png.error());
    }
  }
  cameraObject->SetActive(false);
  return status;
}

// Makes a PNG first and packs that with zlib, so readers must unpack before decoding.
engine::Result<std::vector<uint8_t>> ContraptionManager::CompressTexture(const engine::Texture2D& texture) {
  auto png = texture.EncodeToPNG();
  if (!png) return engine::Result<std::vector<uint8_t>>::Fail(png.error());
  return engine::Zlib::Compress(*png);
}

void ContraptionManager::RestorePhysicLayers(const BodyList* objects) {
  if (!objects) return;
  // Only bodies still on the picture layer are touched, so calling this twice does no harm and a
  // layer changed since is not overwritten.
  for (const engine::Ref<PhysicalBehaviour>& ref : *objects)
    if (PhysicalBehaviour* body = ref.get(); body && body->gameObject()->layer() == screenshotLayer)
      body->gameObject()->SetLayer(body->savedPhysicLayer);
}

void ContraptionManager::WriteRecords(ContraptionData& data, engine::Vec3 centre) {
  // Empty slots are skipped but still counted: in A, empty, B the numbers written are 0 and 2.
  for (size_t i = 0; i < savedObjects.size(); ++i) {
    PhysicalBehaviour* body = savedObjects[i].get();
    if (!body) continue;
    auto index = static_cast<int32_t>(i);
    // Parts with a negative item id get no entry of their own and are written inside their modular
    // object. Links are written for every live body, since clothes, pins and wires can hang on a
    // part.
    if (body->itemID >= 0) WriteTopLevel(body, data, centre, index);
    WriteLinks(body, data, centre, index);
  }
}

// Adds exactly one entry each to objectsIDs, objects and modularObjects, so these three lists run
// in parallel. Their position differs from index as soon as savedObjects holds parts or gaps.
void ContraptionManager::WriteTopLevel(PhysicalBehaviour* body, ContraptionData& data, engine::Vec3 centre,
                                       int32_t index) {
  // Has to come before ParseDataFrom, which stores the object's current layer.
  body->gameObject()->SetLayer(body->savedPhysicLayer);
  body->parent = DragTool::ParentOutsideDrag(body->transform());
  data.objectsIDs.push_back(body->itemID);
  if (body->isMod) data.mods.push_back({index, body->modFileName, body->modUuid});
  ObjectData objectData = ParseDataFrom(body, centre, data, index);
  WriteDeviceRecord(body, data, index);
  WriteCreature(body, data, index);
  // A plain object adds an empty entry, or later modular data would slide to the wrong object.
  if (ModularObject* modular = body->modularObject.get()) data.modularObjects.push_back(WriteModular(body, *modular, data, centre));
  else data.modularObjects.emplace_back();
  data.objects.push_back(objectData);
}

void ContraptionManager::WriteDeviceRecord(PhysicalBehaviour* body, ContraptionData& data, int32_t index) {
  // One device record per object: the first of these components it has decides.
  if (auto* wheel = body->GetComponent<WheelBehaviour>()) {
    data.wheels.push_back({index, wheel->isReversed});
  } else if (auto* music = body->GetComponent<MusicPlayerBehaviour>()) {
    bool playing = music->audioSource && music->audioSource->isPlaying();
    // The name inside the game's music folder and the sound itself, never a local path.
    if (!music->currentAudioPath.empty() || !music->currentAudioCode.empty())
      data.musicPlayers.push_back({index, music->currentAudioPath, playing, music->currentAudioCode});
  } else if (auto* note = body->GetComponent<NoteBlockBehaviour>()) {
    data.noteBlocks.push_back({index, note->currentNoteNumber});
  } else if (auto* photo = body->GetComponent<PhotoBehaviour>()) {
    data.photos.push_back({index, photo->GetImageBase64()});
  }
  // Outside the chain above, so it is written in addition to a device record.
  if (auto* random = body->GetComponent<StartRandomAction>()) data.randomActions.push_back({index, random->isHapenned});
}

void ContraptionManager::WriteCreature(PhysicalBehaviour* body, ContraptionData& data, int32_t index) {
  // Walks from the body over its living state and living part to the humanoid; a gap anywhere
  // means there is no creature to record.
  LivingBehaviour* living = body->living.get();
  LivingPart* part = living ? living->livingPart.get() : nullptr;
  HumanoidBehaviour* humanoid = part ? part->humanBeh.get() : nullptr;
  if (!humanoid) return;
  CreatureData creature;
  creature.id = index;
  creature.animation = humanoid->currentAnimationID;
  // Without a controller the emote keeps its default of -1.
  if (HumanoidEmoteController* emotes = humanoid->emoteController.get()) creature.emote = emotes->currentEmoteID;
  if (BerserkModBehaviour* fighter = humanoid->berserkModBehaviour.get()) {
    creature.berserkMode = fighter->isBerserkModeActivated;
    creature.berserkTeam = static_cast<int32_t>(fighter->currentTeam);
  }
  if (LivingBleedingSystem* blood = humanoid->bleedingSystem.get()) creature.liquidAmount = blood->BloodAmount();
  const auto& saved = humanoid->savedPartForces;
  for (size_t k = 0; k < humanoid->bodyPartsBeh.size(); ++k) {
    LivingPart* bodyPart = humanoid->bodyPartsBeh[k].get();
    // While an animation is set the forces saved earlier are written, not the live ones. With 10
    // saved forces and 12 parts, parts 0 to 9 use the saved values and 10 and 11 their live force.
    // Each part gets an entry, 0 if it is missing, so the list matches the part order.
    if (creature.animation != -1 && k < saved.size()) creature.forces.push_back(saved[k]);
    else creature.forces.push_back(bodyPart ? bodyPart->force : 0.0f);
  }
  data.creatures.push_back(std::move(creature));
}

// Writes the parts in template order, so that place j in each list belongs to part j. Side records
// of the parts go to the shared data under their savedObjects numbers.
ModularObjectData ContraptionManager::WriteModular(PhysicalBehaviour* body, ModularObject& modular,
                                                   ContraptionData& data, engine::Vec3 centre) {
  modular.saving = false;
  ModularObjectData parts;
  // The rebuild applies living entry j to part j, so every part slot gets one: a slot
  // without a living state (or without a part) holds a plain healthy entry that no
  // living part reads unless the template's part list changed.
  bool anyLiving = std::any_of(modular.parts.begin(), modular.parts.end(),
                               [](const engine::Ref<PhysicalBehaviour>& p) { return p && p->living; });
  for (const engine::Ref<PhysicalBehaviour>& ref : modular.parts) {
    PhysicalBehaviour* part = ref.get();
    if (!part) {
      parts.objects.push_back(MissingPart());
    } else {
      if (part != body) part->parent = DragTool::ParentOutsideDrag(part->transform());
      // As for the top level object, the real layer has to be back before the part is parsed.
      part->gameObject()->SetLayer(part->savedPhysicLayer);
      parts.objects.push_back(ParseDataFrom(part, centre, data, IndexOfSaved(part)));
    }
    if (part && part->living) {
      // Adds one entry to both livingParts and texturePixels, as the branch below does, so the two
      // lists stay equally long. Without any living part both stay empty.
      WriteLivingPart(part, parts, data);
    } else if (anyLiving) {
      parts.livingParts.push_back({kUntouchedHealth});
      parts.texturePixels.emplace_back();
    }
  }
  // A joint whose handle is empty counts as destroyed: present, gone, present gives false, true,
  // false.
  for (const auto& joint : modular.joints) parts.destroyedJoints.push_back(!joint);
  for (const auto& hinge : modular.jointsToSaveLimits) {
    // A lost hinge gets a default entry, so the limits after it still belong to the right joint.
    if (engine::HingeJoint2D* live = hinge.get()) parts.jointLimits.push_back({live->limits().min, live->limits().max});
    else parts.jointLimits.emplace_back();
  }
  return parts;
}

void ContraptionManager::WriteLivingPart(PhysicalBehaviour* part, ModularObjectData& parts, ContraptionData& data) {
  LivingBehaviour* living = part->living.get();
  LivingPart* motor = living->livingPart.get();
  // Can only be set when motor is, so the flags below may read motor once hinge is known to exist.
  engine::HingeJoint2D* hinge = motor ? motor->connectedJoint.get() : nullptr;
  LivingPartData state;
  state.health = living->health;
  // A break shows as switched off limits on a hinge that still exists. A part without a hinge is
  // not marked here; lost joints are listed in destroyedJoints.
  state.broken = hinge && motor->canBreak && !hinge->useLimits();
  // A running hinge motor is what marks the part as frozen.
  state.freezed = hinge && hinge->useMotor();
  state.zombie = living->isZombie;
  state.burning = part->fireDamage && part->fireDamage->isBurning;
  state.fireproof = living->isFireproof;
  state.immortality = living->isImmortal;
  state.waterBreathing = living->isUnderwaterBreathing;
  parts.livingParts.push_back(state);
  HandBehaviour* hand = motor ? motor->handBehaviour.get() : nullptr;
  if (hand && hand->grabbed) {
    int32_t held = IndexOfSaved(hand->grabbedBehaviour.get());
    // Skipped when the held item is not in this save, as there would be no number to refer to.
    if (held >= 0) data.grabbed.push_back({IndexOfSaved(part), held});
  }

  TexturePixelsData pixels;
  auto* wounds = part->GetComponent<WoundBehaviour>();
  if (wounds && !wounds->paintedPixels.empty()) {
    pixels.positions = wounds->paintedPixels;
    // One colour for each position, in the same order. Without a wounded texture clear is stored,
    // which keeps both lists the same length.
    for (engine::Vec2Int p : wounds->paintedPixels)
      pixels.colors.push_back(wounds->woundedTexture ? wounds->woundedTexture->GetPixel(p.x, p.y)
                                                     : engine::Color::clear());
  }
  parts.texturePixels.push_back(std::move(pixels));
}

namespace {

ParameterData ParameterRecord(const ParameterBehaviour& parameter, int32_t objectId) {
  ParameterData record;
  record.id = objectId;
  record._float = parameter._float;
  record._string = parameter._string;
  // Without a colour parameter the record keeps black, 0, 0, 0.
  if (parameter.hasColorParameter) record.color = {parameter._color.r, parameter._color.g, parameter._color.b};
  // The flag is stored beside the value, so a false value can be told from no value at all.
  record.hasBool = parameter.hasBoolParameter;
  record._bool = parameter._bool;
  return record;
}

void WriteBoundButton(PhysicalBehaviour* body, ContraptionData& data, int32_t objectId) {
  auto* source = body->GetComponent<SignalSource>();
  UIGameButtonBehaviour* button = source ? source->bindedButton.get() : nullptr;
  if (!button) return;
  // Each bound button is listed here; only docked ones also get a position, tied to the object by
  // its number.
  data.bindedButtons.push_back(objectId);
  if (button->IsDocked()) data.dockedButtonsData.push_back({objectId, button->DockedAnchoredPosition()});
}

}  // namespace

// Returns the object's own state and appends everything optional to contraptionData under
// objectId. The layer must have been restored before the call.
ObjectData ContraptionManager::ParseDataFrom(PhysicalBehaviour* currentObject, engine::Vec3 centerPoint,
                                             ContraptionData& contraptionData, int32_t objectId) {
  PhysicalBehaviour* x = currentObject;
  engine::Transform* tr = x->transform();
  engine::GameObject* object = x->gameObject();
  engine::Rigidbody2D* body = x->rb.get();
  int32_t sortingOrder = x->spriteRenderer ? x->spriteRenderer->sortingOrder : 0;
  contraptionData.sortingLayers.push_back({objectId, sortingOrder});
  if (auto* parameter = x->GetComponent<ParameterBehaviour>()) contraptionData.parameters.push_back(ParameterRecord(*parameter, objectId));

  ObjectData data;
  if (auto* interactable = x->GetComponent<Interactable>()) {
    // An activation that came through a wire is stored as off; only the object's own activation is
    // kept.
    data.activated = interactable->hasActivationState && interactable->isActivated && !interactable->isActivatedByWire;
    WriteBoundButton(x, contraptionData, objectId);
  }
  DestructionBehaviour* destruction = x->destruction.get();
  if (destruction && destruction->isUnbreakable) contraptionData.unbreakableObjects.push_back({objectId});
  if (AffectedTexture* cut = x->affectedTexture.get())
    contraptionData.affectedItems.push_back({objectId, cut->pixels, cut->affectedCollider});
  // Objects without entries get no record.
  if (StoredData* stored = x->storedData.get(); stored && stored->HasEntries())
    contraptionData.savedStoredData.push_back({objectId, Utility::NullListIfEmpty(stored->GetBoolList()),
                                               Utility::NullListIfEmpty(stored->GetFloatList()),
                                               Utility::NullListIfEmpty(stored->GetStringList())});

  // With the centre at (10, 4) an object at (12, 5) is stored as (2, 1). Rotation and scale are
  // world values too, so a part's record does not depend on its parent.
  data.position = tr->position() - centerPoint;
  data.rotation = tr->eulerAngles();
  data.scale = tr->lossyScale();
  data.weight = body ? body->mass() : 0.0f;
  data.layer = object->layer();
  // Freezing is read from the body type: a static body counts as frozen. Without a body the weight
  // is 0, and freezing and gravity are both false.
  data.freezing = body && body->bodyType() == engine::RigidbodyType2D::Static;
  data.gravity = body && body->gravityScale() != 0.0f;
  bool ropesHidden = EnviromentSettings::Instance && EnviromentSettings::Instance->isRopeHidden;
  // The scene-wide setting wins: while ropes are hidden, every object is stored with its wires
  // hidden.
  data.displayedWires = !ropesHidden && !x->isWiresDisabled;
  // Uses the object's own switch, so a part under an inactive parent is not taken for destroyed.
  data.destroyed = !object->activeSelf();
  data.destructed = destruction && destruction->isDestructed;
  return data;
}

// Writes what connects this body to others, using savedObjects numbers. It needs the complete
// list, since the other end may stand later in it.
void ContraptionManager::WriteLinks(PhysicalBehaviour* body, ContraptionData& data, engine::Vec3 centre,
                                    int32_t index) {
  for (const auto& cloth : body->wearedClothes) {
    if (!cloth) continue;
    int32_t clothIndex = IndexOfSaved(cloth->GetComponent<PhysicalBehaviour>());
    // The garment comes first and its wearer second; clothes outside the save are left out.
    if (clothIndex >= 0) data.clothes.push_back({clothIndex, index});
  }
  for (const auto& ref : body->connectedPins) {
    Pin* pin = ref.get();
    if (!pin) continue;
    // A pin whose second body stays behind would come back holding its first body to
    // the world.
    int32_t second = pin->secondBody ? IndexOfSaved(pin->secondBody.get()) : -1;
    if (pin->secondBody && second < 0) continue;
    PinData pinData;
    pinData.connectionIDs = {index, second};
    pinData.position = pin->transform()->position() - centre;
    // A joint force of 0 is the mark of a pin that cannot be broken.
    pinData.isUndestructible = pin->jointForce == 0;
    data.pins.push_back(std::move(pinData));
  }
  for (const auto& ref : body->connectedWires) {
    WireBehaviour* wire = ref.get();
    // Both ends must exist, because WriteWire reads them without a test.
    if (wire && wire->firstPoint && wire->secondPoint) data.wires.push_back(WriteWire(*wire, centre, index));
  }
}

WireData ContraptionManager::WriteWire(const WireBehaviour& wire, engine::Vec3 centre, int32_t index) {
  WireData data;
  data.id = wire.id;
  data.firstConnectedNumber = index;
  data.firstPosition = Xy(wire.firstPoint->localPosition());
  engine::Transform* second = wire.secondPoint.get();
  // An end without a parent hangs in the world, so it is stored relative to the centre. An
  // attached end is stored in its parent's local space and needs no centre.
  if (!second->parent()) {
    data.secondConnectedNumber = WireData::kWorldEnd;
    data.secondPosition = Xy(second->position() - centre);
  } else {
    // Becomes -1 when the object at the far end is not in this save.
    data.secondConnectedNumber = IndexOfSaved(wire.secondConnectionBehaviour.get());
    data.secondPosition = Xy(second->localPosition());
  }
  if (engine::DistanceJoint2D* rope = wire.distanceJoint.get()) {
    // This alters the live rope too, not just the record: automatic distance stays off after the
    // save.
    rope->SetAutoConfigureDistance(false);
    data.distance = rope->distance();
  }
  if (DataWire* link = wire.dataWire.get()) WriteLogicLink(wire, *link, data);
  return data;
}

// Finds a link from its receiving side: looks on this body's logic component for an input fed by
// the wire and follows it to the connected output. The results are untouched when nothing matches,
// and a call with both sockets known does nothing.
void ContraptionManager::TryResolveByInputWire(PhysicalBehaviour* pb, const WireBehaviour* wire, LogicSocket*& outSock,
                                               LogicSocket*& inSock) {
  if (!pb || (outSock && inSock)) return;
  auto* host = pb->GetComponent<LogicComponentBase>();
  if (!host) return;
  for (const auto& socket : host->GetSockets()) {
    if (!socket || !socket->IsInput() || socket->inputWire.get() != wire) continue;
    inSock = socket.get();
    outSock = socket->ConnectedOutput.get();
    return;
  }
}

// Names the two sockets by their hosts' places in the save and their keys.
void ContraptionManager::WriteLogicLink(const WireBehaviour& wire, const DataWire& link, WireData& data) const {
  LogicSocket* a = link.firstSocket.get();
  LogicSocket* b = link.secondSocket.get();
  LogicSocket* outSock = nullptr;
  LogicSocket* inSock = nullptr;
  // The link's own sockets are used only if exactly one of them is an output, in whichever order
  // they stand. Two inputs, two outputs or a missing one lead to the search through both connected
  // bodies.
  if (a && b && a->IsOutput() != b->IsOutput()) {
    outSock = a->IsOutput() ? a : b;
    inSock = a->IsOutput() ? b : a;
  } else {
    TryResolveByInputWire(wire.firstConnectionBehaviour.get(), &wire, outSock, inSock);
    TryResolveByInputWire(wire.secondConnectionBehaviour.get(), &wire, outSock, inSock);
  }
  // An incomplete link writes no socket record; the wire itself is still saved.
  if (!outSock || !inSock) return;
  int32_t from = IndexOfSaved(outSock->physicalParent.get());
  int32_t to = IndexOfSaved(inSock->physicalParent.get());
  // Both hosts must be in the save, as the sockets are named by their hosts' numbers.
  if (from < 0 || to < 0) return;
  data.sockets.push_back({from, outSock->portKey, to, inSock->portKey});
}

void ContraptionManager::ShowSaveError(const std::string& errorText) {
  // Layers are put back before anything is shown; for bodies already restored this changes
  // nothing.
  RestorePhysicLayers(&savedObjects);
  engine::Log::Error(errorText);
  ErrorLogDialogue::Offer(*this, kErrorText, errorText);
}

engine::Routine ContraptionManager::MatrixDialogue() {
  co_await engine::wait::SecondsRealtime(kMatrixDelaySeconds);
  // Fetched after the wait, because the dialogue manager can change or vanish during it.
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) co_return;
  // Both buttons get empty handlers before the dialogue opens, so a press runs no action from
  // here.
  dialogue->ConfigureButtons({}, {});
  dialogue->ShowDialogue(DialogueType::Information, "An error occurred in the matrix", false, true, "Apply",
                         "CcLoSeE", "");
}

engine::Routine ContraptionManager::ShowLogSaveInformation(std::string path) {
  return ErrorLogDialogue::ShowLogSaveInformation(std::move(path));
}

}  // namespace game
