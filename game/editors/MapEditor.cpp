/*
 * Drives the editing of a custom map: it spawns elements and lists them in cells, and edits the
 * selected one through a settings panel. Spawning ends in selection, and selection fills the
 * panel; the element setters then look up selectedMapElement again on each call and do nothing
 * when there is none. Copying goes through the same spawn path, with elementToCopy as a one-shot
 * mark that is cleared when the spawn ends. Camera bounds live in CameraMovement, while the zoom
 * limits and the camera position are read back from the text of their input fields. Dialogues and
 * pickers answer later through callbacks, so their handlers check again what may have gone by
 * then.
 */
#include "game/editors/MapEditor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/io/Files.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/core/DialogueManager.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/editors/CameraVisualizer.h"
#include "game/editors/CustomMapLoader.h"
#include "game/tools/ItemCell.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/MapElement.h"
#include "game/editors/MapSaving.h"
#include "game/editors/TextureCacheManager.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
// A picture starts at 100 pixels per unit, so one 512 pixels wide spans 5.12 units until the
// slider changes it.
constexpr int kPickedPixelsPerUnit = 100;
constexpr int kPickedLargestSide = 512;
constexpr double kZoomWarningSeconds = 3.0;
// Added to the camera's half-height in world units, so the border does not touch the edge of the
// view after AdjustCameraToBounds.
constexpr float kBoundsMargin = 30.0f;
// Solid elements that the pointer reaches sit on the default layer; background ones on
// the layer pointer presses do not reach.
constexpr int kDefaultLayer = 0;
constexpr int kBackgroundLayer = 2;

// The constant exists only for its initialiser: it adds the handler during static initialisation,
// and the comma expression then yields true. The handler drops both static pointers, which would
// otherwise outlive the editor across a runtime reset.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  MapEditor::Instance = nullptr;
  MapBuildMode::active = nullptr;
}, true);

// Chooses between the gallery and the file picker. IsPickerBusy and LoadTexture must use the same
// test, or the busy check would ask about a picker that is not the one being opened.
bool IsIPhone() { return engine::Platform::DeviceInfo().platform() == "iOS"; }

// Null without a loader or without its table; callers take that as "no kinds" and carry on.
const MapElementsDataBase* Kinds() {
  CustomMapLoader* loader = CustomMapLoader::Instance;
  return loader && loader->elementsBase ? loader->elementsBase.get() : nullptr;
}

// The id is a position in the table, so reordering the table changes what an id means. An id
// outside it, such as -1, gives null. The pointer refers into the vector and should not be kept
// across a change to it.
const MapElements* Kind(int id) {
  const MapElementsDataBase* kinds = Kinds();
  if (!kinds || id < 0 || id >= static_cast<int>(kinds->elements.size())) return nullptr;
  return &kinds->elements[id];
}

// Returns before the user answers, so code that depends on the answer belongs in the callback.
// "No" does nothing, and without a dialogue manager the question is dropped and the callback never
// runs.
void Ask(const std::string& text, std::function<void()> yes) {
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) return;
  dialogue->ConfigureButtons(std::move(yes), [] {});
  dialogue->ShowDialogue(DialogueType::Information, text, true, true, "Yes", "No", "");
}

std::string CellName(const MapElementCell* cell) { return cell && cell->nameText ? cell->nameText->text : ""; }
}  // namespace

std::string MapEditor::NumberText(float value) { return engine::Strings::FormatGeneral(value); }

// The whole text must be one finite number, apart from spaces and tabs around it: " +2.5 " gives
// 2.5, while "12abc", an empty text and "inf" give nullopt. Setters use that to leave the current
// value alone when the input can't be read.
std::optional<float> MapEditor::ParseNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  size_t end = text.find_last_not_of(" \t") + 1;
  const char* first = text.data() + begin;
  // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over by hand.
  if (*first == '+') ++first;
  float value = 0;
  auto [ptr, ec] = std::from_chars(first, text.data() + end, value);
  // The pointer check refuses trailing characters: for "12abc" the conversion itself succeeds but
  // stops at "a".
  if (ec != std::errc() || ptr != text.data() + end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The text keys are separate from the C++ names, so renaming a method does not rename the
// operation it is registered under.
void MapEditor::Reflect(engine::ComponentType& t) {
  t.Op("SpawnMapElement", &MapEditor::SpawnMapElement);
  t.Op("DeselectElement", &MapEditor::DeselectElement);
  t.Op("SetSpecificOptionToDefault", &MapEditor::SetSpecificOptionToDefault);
  t.Op("RenameElement", &MapEditor::RenameElement);
  t.Op("DeleteConfirmation", &MapEditor::DeleteConfirmation);
  t.Op("DeleteCell", &MapEditor::DeleteCell);
  t.Op("CopyElement", &MapEditor::CopyElement);
  t.Op("LoadTexture", &MapEditor::LoadTexture);
  t.Op("LoadThumbnail", &MapEditor::LoadThumbnail);
  t.Op("ResetThumbnail", &MapEditor::ResetThumbnail);
  t.Op("SetDrawMode", &MapEditor::SetDrawMode);
  t.Op("SetBackgroundStateConfirmation", &MapEditor::SetBackgroundStateConfirmation);
  t.Op("AdjustCameraToBounds", &MapEditor::AdjustCameraToBounds);
  t.Op("SaveMap", &MapEditor::SaveMap);
  t.Op("ExitConfirmation", &MapEditor::ExitConfirmation);
  t.Op("SetTestMode", &MapEditor::SetTestMode);
  t.Op("SetBuildMode", &MapEditor::SetBuildMode);
  t.Op("ApplyBuildMode", &MapEditor::ApplyBuildMode);
}

// Each pointer is cleared only if it still refers to this editor, so one that has already taken
// its place is left registered.
void MapEditor::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (MapBuildMode::active == this) MapBuildMode::active = nullptr;
}

// Fields are filled without notifying, so showing the starting values does not count as an edit.
// The border is drawn with false to leave the camera where it stands.
void MapEditor::Start() {
  GenerateLineBorder(false);
  SetBoundsListener();
  if (zoomInputField) zoomInputField->SetTextWithoutNotify(kDefaultMaxZoom);
  if (startZoomInputField && CameraMovement::Instance)
    startZoomInputField->SetTextWithoutNotify(NumberText(CameraMovement::Instance->startOrtho));
  if (cameraTransform) {
    engine::Vec3 at = cameraTransform->position();
    if (cameraPositionXInput) cameraPositionXInput->SetTextWithoutNotify(NumberText(at.x));
    if (cameraPositionYInput) cameraPositionYInput->SetTextWithoutNotify(NumberText(at.y));
  }
  SetSpecificOptionToDefault();
  LoadSpawnableElements();
}

// The border keeps the same apparent width at any zoom.
void MapEditor::LateUpdate() {
  engine::Camera* camera = engine::Camera::main();
  if (!borderLineRenderer || !camera) return;
  // The width grows linearly between orthographic sizes 8 and 80 and is constant beyond them. Size
  // 8 gives z = 1 and width 0.3; size 44 gives z = 5.5, t = 0.5 and width 0.9; size 80 or more
  // gives 1.5.
  float z = camera->orthographicSize * 0.125f;
  float t = z < 1 ? 0.0f : (std::min(z, 10.0f) - 1) / 9;
  borderLineRenderer->widthMultiplier = 0.3f + 1.2f * std::min(t, 1.0f);
}

// Makes one button per kind, in table order. It does not remove earlier buttons, so a second call
// would add a second set.
void MapEditor::LoadSpawnableElements() {
  const MapElementsDataBase* kinds = Kinds();
  if (!kinds || !spawnButtonTemplate || !spawnElementContent) return;
  for (size_t i = 0; i < kinds->elements.size(); ++i) {
    const MapElements& kind = kinds->elements[i];
    engine::GameObject* button = engine::Instantiate(spawnButtonTemplate.get(), spawnElementContent.get());
    if (auto* cell = button->GetComponent<ItemCell>()) {
      if (cell->nameText) cell->nameText->text = kind.label;
      if (cell->image && kind.icon) {
        cell->image->sprite = kind.icon;
        cell->image->color = kind.imageColor;
      }
      // Captured by value: each button must keep its own index after the loop has moved on.
      int id = static_cast<int>(i);
      if (cell->button) cell->button->onClick.Add([this, id] { SpawnMapElement(id); });
    }
    // A copy takes over the template's active state, so it is switched on here in case the
    // template itself is kept hidden.
    button->SetActive(true);
  }
}

// Clones elementToCopy if it is set, otherwise the kind's prefab; the source wins even when the id
// is valid. A source also makes an unknown id acceptable, since the kind is then not needed.
// Returns null if there is nothing to clone or the clone has no MapElement.
MapElement* MapEditor::CreateElement(int mapElementTypeID) {
  const MapElements* kind = Kind(mapElementTypeID);
  MapElement* source = elementToCopy.get();
  if (!kind && !source) {
    engine::Log::Error("Map editor: no element kind " + std::to_string(mapElementTypeID));
    return nullptr;
  }
  const engine::GameObject* original = source ? source->gameObject() : kind->editablePrefab.get();
  if (!original) return nullptr;
  // A new element appears at the camera's x and y; for a copy both coordinates are multiplied by
  // kCopyFactor. The z is 0 in either case.
  float f = source ? kCopyFactor : 1.0f;
  engine::Vec3 camera = cameraTransform ? cameraTransform->position() : engine::Vec3{};
  // A selected stretched source holds its handles apart from it; they go with the copy.
  if (source) source->SetHandlesParent(source->transform());
  engine::GameObject* object =
      engine::Instantiate(original, {f * camera.x, f * camera.y, 0}, engine::Quaternion::identity());
  // The handles were moved under the source only for the cloning, so its selected state is
  // restored and they are placed again.
  if (source) {
    source->SetHandlesAtSelectedState();
    source->UpdateHandlesPosition();
  }
  return object ? object->GetComponent<MapElement>() : nullptr;
}

// The source is read before the element is made, because it decides which of the later steps
// apply. Every way out clears elementToCopy; if it stayed set, the next press of a spawn button
// would clone the old source instead of making the chosen kind.
void MapEditor::SpawnMapElement(int mapElementTypeID) {
  MapElement* source = elementToCopy.get();
  MapElement* element = CreateElement(mapElementTypeID);
  if (!element) {
    elementToCopy = nullptr;
    return;
  }
  // A copied prop is recorded with the props manager and gets no cell of its own. Clearing
  // pinnedCell keeps it from sharing the source's cell, which DeleteCell would otherwise destroy
  // along with the copy. The rotation is set by hand because CreateElement clones with the
  // identity rotation.
  if (source && source->elementType == ElementType::Prop) {
    if (MapEditorPropsManager* props = MapEditorPropsManager::Instance) props->spawnedProps.push_back(element);
    element->pinnedCell = nullptr;
    element->transform()->SetRotation(source->transform()->rotation());
    elementToCopy = nullptr;
    SelectMapElement(element);
    return;
  }
  const MapElements* kind = Kind(mapElementTypeID);
  // Only a fresh element takes its setup and background state from the kind. Applying them to a
  // copy would put the kind's defaults over settings changed on the source.
  if (kind && !source) {
    if (kind->isGenerated) element->Setup(*kind, mapElementTypeID);
    element->isBackground = kind->isBackground;
    if (kind->isBackground) element->gameObject()->SetLayer(kBackgroundLayer);
  }
  element->mapElementID = mapElementTypeID;
  if (kind) FillElementCell(element, *kind);
  SelectMapElement(element);
  // The clone was made unrotated, so the source's rotation is set here. UpdateOperators comes
  // last, after both the rotation and the colliders are in place.
  if (source) {
    element->transform()->SetRotation(source->transform()->rotation());
    element->CopyColliders(source);
    element->UpdateOperators();
  }
  // A new cell is appended behind its siblings, so the fillers are moved to the end again.
  for (auto& filler : pageFillers)
    if (filler) filler->SetAsLastSibling();
  if (element->pinnedCell) element->pinnedCell->gameObject()->SetActive(true);
  elementToCopy = nullptr;
}

// Puts the cell beside the template, under the same parent, and links it with the element. Without
// a template, or if the template has no parent, the element simply stays without a cell, which is
// why other methods test pinnedCell before using it.
void MapEditor::FillElementCell(MapElement* element, const MapElements& kind) {
  if (!mapElementCellTemplate || !mapElementCellTemplate->transform()->parent()) return;
  engine::GameObject* object =
      engine::Instantiate(mapElementCellTemplate.get(), mapElementCellTemplate->transform()->parent());
  auto* cell = object->GetComponent<MapElementCell>();
  if (!cell) return;
  spawnedElementsCells.push_back(cell);
  engine::SpriteRenderer* renderer = element->spriteRenderer.get();
  if (cell->image) {
    // The kind's icon comes first; without one the cell shows the sprite the element itself
    // carries.
    cell->image->sprite = kind.icon ? kind.icon : (renderer ? renderer->sprite : nullptr);
    if (renderer) cell->image->color = renderer->color;
  }
  // The number is the count of listed cells of all kinds, this one included: the third cell, of a
  // kind labelled "Wall", becomes "Wall 3". After a deletion the count drops and a number can come
  // up again, so the name does not identify an element.
  if (cell->nameText) cell->nameText->text = kind.label + " " + std::to_string(spawnedElementsCells.size());
  // The link goes both ways: the cell leads to its element, and through pinnedCell the element
  // finds the cell to rename, repaint or delete.
  cell->pinnedMapElement = element;
  element->pinnedCell = cell;
}

// Closes the previous selection, then opens either the prop settings or the full settings filled
// from the element. Selecting the same element again skips the deselection but fills the panel
// anew.
void MapEditor::SelectMapElement(MapElement* mapElement) {
  if (!mapElement) return;
  if (MapElement* previous = selectedMapElement.get(); previous && previous != mapElement)
    previous->DeselectThisElement();
  // Set before the controls are filled: some setters below notify their listeners, and the editing
  // methods act on whatever selectedMapElement holds at that moment.
  selectedMapElement = mapElement;
  mapElement->OnElementSelected();
  // Tested before the panel is opened, since the button is hidden only when the panel goes from
  // closed to open.
  if (elementSettings && !elementSettings->activeSelf() && openRightPanelButton) openRightPanelButton->SetActive(false);
  if (elementSettings) elementSettings->SetActive(true);
  if (colliderSettings) colliderSettings->SetActive(false);
  if (mapElement->elementType == ElementType::Prop) {
    OpenSettings(propSettings.get());
    return;
  }
  // Defaults go first, because an element lists only the options it turns on or off; without the
  // reset, options of the previous element would stay as they were.
  SetSpecificOptionToDefault();
  for (const SpecificOptionSetting& setting : mapElement->specificOptions)
    SetSpecificOption(setting.index_, setting.turnValue);
  OpenSettings(mainElementSettings.get());
  engine::SpriteRenderer* renderer = mapElement->spriteRenderer.get();
  if (drawModeDropdown) drawModeDropdown->SetValueWithoutNotify(mapElement->IsStretched() ? 1 : 0);
  mapElement->SetHandlesAtSelectedState();
  if (autoGenerationToggle) autoGenerationToggle->SetIsOn(mapElement->isAutoGenerateColliders);
  if (renderer && layerInputField) layerInputField->SetTextWithoutNotify(std::to_string(renderer->sortingOrder));
  if (angleInputField)
    angleInputField->SetTextWithoutNotify(NumberText(mapElement->transform()->eulerAngles().z));
  if (backgroundToggle) backgroundToggle->SetIsOnWithoutNotify(mapElement->isBackground);
  if (renderer) {
    // The slider runs on a 0 to 255 scale while colour alpha runs from 0 to 1: alpha 0.5 becomes
    // 127.5. ChangeTransparency divides by the same 255.
    if (transparencySlider) transparencySlider->SetValue(renderer->color.a * 255.0f);
    if (pixelsPerUnitSlider && renderer->sprite) pixelsPerUnitSlider->SetValue(renderer->sprite->pixelsPerUnit());
  }
}

void MapEditor::DeselectElement() {
  if (MapElement* selected = selectedMapElement.get()) selected->DeselectThisElement();
}

// Closes both panels before opening the given one, so at most one of them shows. A null argument
// leaves both closed.
void MapEditor::OpenSettings(engine::GameObject* settings) {
  if (mainElementSettings) mainElementSettings->SetActive(false);
  if (propSettings) propSettings->SetActive(false);
  if (settings) settings->SetActive(true);
}

// An index outside the list is ignored, so an element may name an option this panel does not have.
void MapEditor::SetSpecificOption(int index, bool value) {
  if (index < 0 || index >= static_cast<int>(specificOptions.size())) return;
  if (specificOptions[index].obj) specificOptions[index].obj->SetActive(value);
}

void MapEditor::SetSpecificOptionToDefault() {
  for (SpecificOption& option : specificOptions)
    if (option.obj) option.obj->SetActive(option.defaultState);
}

void MapEditor::RenameElement() {
  MapElement* selected = selectedMapElement.get();
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!selected || !selected->pinnedCell || !dialogue) return;
  engine::Ref<MapElementCell> cell = selected->pinnedCell;
  // The callback holds the cell rather than the selection, so the name goes to the cell the
  // dialogue was opened for even if another element is selected meanwhile. The Ref is tested on
  // "Apply" because the cell may have been destroyed by then.
  dialogue->ConfigureButtons(
      [cell] {
        if (cell && cell->nameText && DialogueManager::Instance)
          cell->nameText->text = DialogueManager::Instance->GetValueFromInputField();
      },
      [] {});
  dialogue->ShowDialogue(DialogueType::InputField, "Enter a name", true, true, "Apply", "Cancel", CellName(cell.get()));
  dialogue->SetInputCharacterLimit(kNameLimit);
}

void MapEditor::DeleteConfirmation() {
  MapElement* selected = selectedMapElement.get();
  if (!selected) return;
  Ask("Are you sure you want to delete " + CellName(selected->pinnedCell.get()) + "?", [this] { DeleteCell(); });
}

// Removes the selected element together with its cell. The cell is fetched first and the element
// is deselected while its object is still there; only then are the object destroyed and the
// selection cleared.
void MapEditor::DeleteCell() {
  MapElement* selected = selectedMapElement.get();
  if (!selected) return;
  MapElementCell* cell = selected->pinnedCell.get();
  // Expired entries are swept out along with the cell. For an element without a cell, such as a
  // copied prop, that sweep is all this does.
  std::erase_if(spawnedElementsCells,
                [cell](const engine::Ref<MapElementCell>& r) { return !r || r.get() == cell; });
  if (cell) Destroy(cell->gameObject());
  selected->DeselectThisElement();
  Destroy(selected->gameObject());
  selectedMapElement = nullptr;
  if (elementSettings) elementSettings->SetActive(false);
  if (openRightPanelButton) openRightPanelButton->SetActive(false);
}

// The mark set here is what makes CreateElement clone instead of using the prefab. The id is still
// passed on, so that the copy's cell gets the kind's label and icon.
void MapEditor::CopyElement() {
  MapElement* selected = selectedMapElement.get();
  if (!selected) return;
  elementToCopy = selected;
  SpawnMapElement(selected->mapElementID);
}

bool MapEditor::IsPickerBusy() const {
  if (IsIPhone()) return engine::Platform::Gallery().isPickerBusy();
  return engine::Platform::FilePicker().isBusy();
}

// Starts a pick and returns at once; ProcessTexture gets the path later. A second request while a
// picker is open is ignored.
void MapEditor::LoadTexture() {
  if (IsPickerBusy()) return;
  // The picker may answer after the editor has been destroyed, so the callback holds a Ref and
  // tests it instead of capturing this.
  engine::Ref<MapEditor> self = this;
  auto picked = [self](const std::string& path) {
    if (self) self->ProcessTexture(path);
  };
  if (IsIPhone()) {
    engine::Platform::Gallery().PickImage("Select an image", picked);
    return;
  }
  engine::FilePickRequest request;
  request.types = {"image/*"};
  // An empty list is turned into an empty path, which ProcessTexture takes as a cancelled pick.
  engine::Platform::FilePicker().Pick(request, [picked](std::vector<std::string> paths) {
    picked(paths.empty() ? std::string() : paths.front());
  });
}

// Puts the picked picture on the element selected when the answer arrives. A cancelled pick, an
// unreadable file or a missing selection leaves the element as it was.
void MapEditor::ProcessTexture(const std::string& path) {
  if (path.empty()) {
    engine::Log::Info("Operation cancelled");
    return;
  }
  MapElement* selected = selectedMapElement.get();
  auto bytes = engine::Files::ReadBytes(path, FileLimits::kPictureBytes);
  // A failed read, including one refused by the size limit, is turned into a failed texture
  // result, so a single check below covers reading and decoding.
  auto texture = bytes ? Utility::CreateTextureFromBytes(*bytes, kPickedLargestSide)
                       : engine::Result<std::shared_ptr<engine::Texture2D>>::Fail(bytes.error());
  if (!texture || !*texture) {
    engine::Log::Error("Couldn't load texture from " + path);
    return;
  }
  if (!selected || !selected->spriteRenderer) return;
  std::shared_ptr<engine::Texture2D> picture = *texture;
  // If the cache hands back a picture, that one is used in place of the fresh one, so that the id
  // requested below belongs to the object the sprite really shows.
  if (TextureCacheManager* cache = textureCacheManager ? textureCacheManager.get() : TextureCacheManager::Instance)
    if (auto cached = cache->GetOrAdd(picture)) picture = cached;
  ShowPicture(selected, picture, kPickedPixelsPerUnit);
  // White removes any tint left from the kind, so the picture keeps its own colours. The alpha
  // comes from the slider, which preserves the chosen transparency.
  engine::Color color = engine::Color::white();
  color.a = transparencySlider ? transparencySlider->value() / 255.0f : 1.0f;
  selected->spriteRenderer->color = color;
  if (selected->pinnedCell && selected->pinnedCell->image) selected->pinnedCell->image->color = color;
  TextureCacheManager* cache = textureCacheManager ? textureCacheManager.get() : TextureCacheManager::Instance;
  selected->cachedTextureId = cache ? cache->GetId(picture.get()) : std::string();
  if (pixelsPerUnitSlider) pixelsPerUnitSlider->SetValue(kPickedPixelsPerUnit);
}

// The element shows the picture whole, pivot at its centre; its cell shows it too.
void MapEditor::ShowPicture(MapElement* element, std::shared_ptr<engine::Texture2D> texture, int pixelsPerUnit) {
  // Clamped to 1 because the sprite's size is its pixels divided by this number.
  auto sprite = Utility::CreateSpriteFromTexture(std::move(texture), std::max(1, pixelsPerUnit), false);
  element->spriteRenderer->sprite = sprite;
  if (element->pinnedCell && element->pinnedCell->image) element->pinnedCell->image->sprite = sprite;
  element->isTextureChanged = true;
  if (sprite) {
    // The original size is in world units and depends on the pixels per unit: 512 by 256 pixels at
    // 100 gives 5.12 by 2.56. It must be set before UpdateOperators runs.
    engine::Vec3 size = sprite->bounds().size();
    element->originalWidth = size.x;
    element->originalHeight = size.y;
  }
  element->UpdateOperators();
}

// The value comes from the slider; the field passed in only displays the result. Raising the
// number shrinks the sprite: 512 pixels at 100 per unit are 5.12 units wide, at 200 they are 2.56.
void MapEditor::ChangePixelsPerUnit(engine::InputField* inputField) {
  MapElement* selected = selectedMapElement.get();
  if (!selected || !selected->spriteRenderer || !pixelsPerUnitSlider) return;
  // A reference, so that assigning the rebuilt sprite below changes the renderer itself and not a
  // local copy.
  auto& sprite = selected->spriteRenderer->sprite;
  int pixelsPerUnit = std::max(1, static_cast<int>(std::nearbyint(pixelsPerUnitSlider->value())));
  if (sprite) {
    sprite = Utility::ChangeSpritePPU(sprite, static_cast<float>(pixelsPerUnit), false);
    engine::Vec3 size = sprite->bounds().size();
    selected->originalWidth = size.x;
    selected->originalHeight = size.y;
  }
  if (inputField) inputField->SetTextWithoutNotify(std::to_string(pixelsPerUnit));
  selected->UpdateOperators();
}

// Alpha is the slider value over 255, so 51 gives 0.2. The red, green and blue parts are kept, and
// the field shows the value rounded to a whole number.
void MapEditor::ChangeTransparency(engine::InputField* inputField) {
  MapElement* selected = selectedMapElement.get();
  if (!selected || !selected->spriteRenderer || !transparencySlider) return;
  engine::Color color = selected->spriteRenderer->color;
  color.a = transparencySlider->value() / 255.0f;
  selected->spriteRenderer->color = color;
  if (inputField)
    inputField->SetTextWithoutNotify(std::to_string(static_cast<int>(std::nearbyint(transparencySlider->value()))));
}

void MapEditor::SetDrawMode(int value) {
  if (MapElement* selected = selectedMapElement.get()) selected->SetDrawMode(value);
}

// Changes the drawing order, not the object layer that MakeElementBackground sets. Only whole
// numbers count: "3" and "3.0" are taken, while "2.5" is ignored and the old order stays.
void MapEditor::SetLayer(const std::string& value) {
  MapElement* selected = selectedMapElement.get();
  auto number = ParseNumber(value);
  if (!selected || !selected->spriteRenderer || !number || *number != std::trunc(*number)) return;
  selected->spriteRenderer->sortingOrder = static_cast<int>(*number);
}

// Sets the z angle and puts x and y to 0, then calls UpdateOperators so it works from the new
// rotation.
void MapEditor::SetAngle(const std::string& value) {
  MapElement* selected = selectedMapElement.get();
  auto number = ParseNumber(value);
  if (!selected || !number) return;
  selected->transform()->SetEulerAngles({0, 0, *number});
  selected->UpdateOperators();
}

// Switching the background state off happens at once; switching it on asks first, because the
// element can then be reached only through the list. An element that is already a background
// raises no question.
void MapEditor::SetBackgroundStateConfirmation(bool value) {
  MapElement* selected = selectedMapElement.get();
  if (!selected) return;
  if (!value) {
    MakeElementBackground(false);
    return;
  }
  if (selected->isBackground) return;
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) return;
  engine::Ref<engine::Toggle> toggle = backgroundToggle;
  dialogue->ConfigureButtons([this] { MakeElementBackground(true); },
                             [toggle] {
                               // The toggle goes back to what the element still is.
                               if (toggle) toggle->SetIsOnWithoutNotify(false);
                             });
  dialogue->ShowDialogue(DialogueType::Information,
                         "Are you sure you want to set this element as a background? After that, you can only access "
                         "its settings through the list of all elements until the background state is disabled",
                         true, true, "Yes", "No", "");
}

// The flag and the object layer change together and must agree: the layer decides whether the
// pointer reaches the element, while the flag is what the toggle shows on the next selection.
void MapEditor::MakeElementBackground(bool value) {
  MapElement* selected = selectedMapElement.get();
  if (!selected) return;
  selected->gameObject()->SetLayer(value ? kBackgroundLayer : kDefaultLayer);
  selected->isBackground = value;
}

// Fields 0 to 3 stand for min x, min y, max x and max y, the numbering UpdateBounds expects. Each
// call adds listeners, so a repeated call would make one edit run UpdateBounds twice.
void MapEditor::SetBoundsListener() {
  CameraMovement* controller = CameraMovement::Instance;
  for (int i = 0; i < 4; ++i) {
    engine::InputField* field = boundInputFields[i].get();
    if (!field) continue;
    if (controller) {
      engine::Vec2 bound = i < 2 ? controller->movementMinBounds : controller->movementMaxBounds;
      field->SetTextWithoutNotify(NumberText(i % 2 == 0 ? bound.x : bound.y));
    }
    field->onEndEdit.Add([this, i](const std::string& text) { UpdateBounds(text, i); });
  }
}

// Unreadable text leaves the bound unchanged, and an unknown index returns before anything is
// redrawn. A real change redraws the border and moves the camera to fit it.
void MapEditor::UpdateBounds(const std::string& value, int boundType) {
  auto number = ParseNumber(value);
  CameraMovement* controller = CameraMovement::Instance;
  if (!number || !controller) return;
  switch (boundType) {
    case 0: controller->movementMinBounds.x = *number; break;
    case 1: controller->movementMinBounds.y = *number; break;
    case 2: controller->movementMaxBounds.x = *number; break;
    case 3: controller->movementMaxBounds.y = *number; break;
    default: return;
  }
  GenerateLineBorder(true);
}

void MapEditor::GenerateLineBorder(bool adjustCamera) {
  CameraMovement* controller = CameraMovement::Instance;
  if (borderLineRenderer && controller) {
    engine::Vec2 lo = controller->movementMinBounds, hi = controller->movementMaxBounds;
    // Four corners starting at the lower left, with the first repeated as the fifth point to close
    // the rectangle.
    const engine::Vec3 points[5] = {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}, {lo.x, lo.y, 0}};
    borderLineRenderer->useWorldSpace = true;
    borderLineRenderer->SetPositionCount(5);
    borderLineRenderer->SetPositions(points);
  }
  if (adjustCamera) AdjustCameraToBounds();
}

void MapEditor::AdjustCameraToBounds() {
  CameraMovement* controller = CameraMovement::Instance;
  engine::Camera* camera = engine::Camera::main();
  if (!controller || !camera) return;
  engine::Vec2 lo = controller->movementMinBounds, hi = controller->movementMaxBounds;
  engine::Vec3 at = camera->transform()->position();
  camera->transform()->SetPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, at.z});
  // A zero or negative aspect is replaced by 1, since the width is divided by it below.
  float aspect = camera->aspect() > 0 ? camera->aspect() : 1.0f;
  // The orthographic size is half the visible height, so half the width is first converted through
  // the aspect and the larger need wins. Bounds 100 wide and 40 high at aspect 2 need max(20, 25),
  // which with the margin gives 55.
  camera->orthographicSize = std::max((hi.y - lo.y) / 2, (hi.x - lo.x) / 2 / aspect) + kBoundsMargin;
}

// Corrects the text of the field, which is where GetMaxZoom reads the value from. With a start
// zoom of 5, typing 3 puts 5 in the field; a number above zoomLimit becomes zoomLimit, and one in
// between stays as typed.
void MapEditor::SetMaxZoom(const std::string& value) {
  auto number = ParseNumber(value);
  if (!number || !zoomInputField) return;
  float start = GetStartZoom();
  if (*number > zoomLimit) zoomInputField->SetTextWithoutNotify(NumberText(zoomLimit));
  else if (*number <= start) zoomInputField->SetTextWithoutNotify(NumberText(start));
  ShowZoomWarning();
}

// The counterpart of SetMaxZoom: the text is held between kSmallestStartZoom and the current
// maximum, and GetStartZoom reads it from the field.
void MapEditor::SetStartZoom(const std::string& value) {
  auto number = ParseNumber(value);
  if (!number || !startZoomInputField) return;
  float largest = GetMaxZoom();
  if (*number < kSmallestStartZoom) startZoomInputField->SetTextWithoutNotify(NumberText(kSmallestStartZoom));
  else if (*number >= largest) startZoomInputField->SetTextWithoutNotify(NumberText(largest));
  ShowZoomWarning();
}

void MapEditor::ShowZoomWarning() {
  // The earlier timer is stopped first, or it would hide the new warning too soon: shown at 0 s
  // and again at 2 s, the warning stays until 5 s instead of vanishing at 3 s.
  if (zoomWarningRoutine_) StopCoroutine(zoomWarningRoutine_);
  zoomWarningRoutine_ = StartCoroutine(ZoomWarning());
}

engine::Routine MapEditor::ZoomWarning() {
  if (zoomWarning) zoomWarning->SetActive(true);
  co_await engine::wait::SecondsRealtime(kZoomWarningSeconds);
  if (zoomWarning) zoomWarning->SetActive(false);
}

// A missing field and unreadable text both come back as 0, so a caller cannot tell them from a
// typed zero. GetMaxZoom does the same.
float MapEditor::GetStartZoom() const {
  return startZoomInputField ? ParseNumber(startZoomInputField->text()).value_or(0.0f) : 0.0f;
}

float MapEditor::GetMaxZoom() const {
  return zoomInputField ? ParseNumber(zoomInputField->text()).value_or(0.0f) : 0.0f;
}

// Moves the visualizer rather than the camera, keeping its y and placing it at z 0. UpdateBounds
// on the frame follows the move, so it works from the new position.
void MapEditor::SetCameraPosX(const std::string& value) {
  auto number = ParseNumber(value);
  if (!number || !cameraVisualizer) return;
  engine::Vec3 at = cameraVisualizer->position();
  cameraVisualizer->SetPosition({*number, at.y, 0});
  if (auto* frame = cameraVisualizer->gameObject()->GetComponent<CameraVisualizer>()) frame->UpdateBounds();
}

void MapEditor::SetCameraPosY(const std::string& value) {
  auto number = ParseNumber(value);
  if (!number || !cameraVisualizer) return;
  engine::Vec3 at = cameraVisualizer->position();
  cameraVisualizer->SetPosition({at.x, *number, 0});
  if (auto* frame = cameraVisualizer->gameObject()->GetComponent<CameraVisualizer>()) frame->UpdateBounds();
}

// Built from the text of the two fields, not from the visualizer's transform; a missing or
// unreadable field counts as 0.
engine::Vec3 MapEditor::GetCameraPosition() const {
  float x = cameraPositionXInput ? ParseNumber(cameraPositionXInput->text()).value_or(0.0f) : 0.0f;
  float y = cameraPositionYInput ? ParseNumber(cameraPositionYInput->text()).value_or(0.0f) : 0.0f;
  return {x, y, kCameraDepth};
}

void MapEditor::SaveMap() { MapSaving::SaveMap(); }

// An empty savedStateKey never matches, so a map with no recorded save always leads to the
// question.
void MapEditor::ExitConfirmation() {
  // Nothing to lose when the map is as it was saved: the editor is left at once.
  if (!savedStateKey.empty() && savedStateKey == CustomMapLoader::EditorStateKey()) {
    if (onExitEditing) onExitEditing();
    SetSpecificOptionToDefault();
    return;
  }
  // "Yes" runs the same two steps as the direct exit above, so a change to one path belongs in the
  // other too. Without a dialogue manager Ask drops the question and the editor stays open.
  Ask("Are you sure you want to exit editing? You will lose unsaved changes", [this] {
    if (onExitEditing) onExitEditing();
    SetSpecificOptionToDefault();
  });
}

}  // namespace game
