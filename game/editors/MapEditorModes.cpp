// The map editor's exchange with the map file and the builder: opening a map, the
// thumbnail, and the test and build modes that build the map live in the editor scene.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Platform.h"
#include "engine/object/Time.h"
#include "engine/render/Texture2D.h"
#include "game/core/FileLimits.h"
#include "game/core/ActionManager.h"
#include "game/core/Utility.h"
#include "game/editors/CameraVisualizer.h"
#include "game/editors/CustomMapLoader.h"
#include "game/editors/DrawCollider.h"
#include "game/editors/BoxColliderEditorHandle.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/MapElement.h"
#include "game/editors/MapSaving.h"
#include "game/editors/PolygonColliderEditor.h"
#include "game/editors/TextureCacheManager.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ContraptionPreviewSpawner.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
constexpr int kThumbnailStartSize = 216;
constexpr int kJpgQuality = 80;
constexpr int kPictureStartSize = 1024;
constexpr double kVisualizerDelay = 1.15;
constexpr int kPickedPixelsPerUnit = 100;

// The cache bound to the editor wins over the shared instance. Both can be null, so callers test
// the result before use.
TextureCacheManager* Cache(const MapEditor& editor) {
  return editor.textureCacheManager ? editor.textureCacheManager.get() : TextureCacheManager::Instance;
}
}  // namespace

// A given texture takes precedence and the bytes are then ignored; with no texture the bytes must
// decode. Every failure returns before any member changes, so the thumbnail shown earlier stays in
// place.
void MapEditor::SetThumbnail(std::span<const uint8_t> bytes, std::shared_ptr<engine::Texture2D> directTexture) {
  std::shared_ptr<engine::Texture2D> picture = std::move(directTexture);
  if (!picture) {
    auto decoded = Utility::CreateTextureFromBytes(bytes, kThumbnailStartSize);
    if (!decoded || !*decoded) {
      engine::Log::Error("Invalid file data for thumbnail.");
      return;
    }
    picture = *decoded;
  }
  // Stored as a JPG: taking the JPG round now shows what will be saved.
  auto jpg = picture->EncodeToJPG(kJpgQuality);
  // A failed encoding becomes a failed result here, so the check below handles encoding and
  // decoding errors alike.
  auto shown = jpg ? Utility::CreateTextureFromBytes(*jpg, kThumbnailStartSize)
                   : engine::Result<std::shared_ptr<engine::Texture2D>>::Fail(jpg.error());
  if (!shown || !*shown) {
    engine::Log::Error("Invalid file data for thumbnail.");
    return;
  }
  // From here nothing can fail. Texture, icon, flag and cross change together, so what the icon
  // shows is also what ThumbnailTexture hands out.
  thumbnail_ = *shown;
  if (iconImage) {
    iconImage->sprite = Utility::CreateSpriteFromTexture(thumbnail_, kPickedPixelsPerUnit, false);
    iconImage->gameObject()->SetActive(true);
  }
  isThumbnailLoaded = true;
  if (iconCross) iconCross->SetActive(false);
}

// The flag decides, not the pointer: nothing is handed out until SetThumbnail has succeeded, nor
// after a reset.
std::shared_ptr<engine::Texture2D> MapEditor::ThumbnailTexture() const { return isThumbnailLoaded ? thumbnail_ : nullptr; }

// Undoes each change SetThumbnail makes, which leaves the cross visible exactly when there is no
// thumbnail.
void MapEditor::ResetThumbnail() {
  isThumbnailLoaded = false;
  thumbnail_ = nullptr;
  if (iconImage) {
    iconImage->sprite = nullptr;
    iconImage->gameObject()->SetActive(false);
  }
  if (iconCross) iconCross->SetActive(true);
}

void MapEditor::LoadThumbnail() {
  // The picker answers later, when the editor may be gone, so the callback holds a Ref and tests
  // it instead of capturing this.
  engine::Ref<MapEditor> self = this;
  auto picked = [self](const std::string& path) {
    if (!self) return;
    // An empty path stands for a cancelled pick. The file picker branch below turns an empty list
    // into the same empty path.
    if (path.empty()) {
      engine::Log::Info("Operation cancelled");
      return;
    }
    auto bytes = engine::Files::ReadBytes(path, FileLimits::kPictureBytes);
    if (!bytes || bytes->empty()) {
      engine::Log::Error("Invalid file data for thumbnail.");
      return;
    }
    self->SetThumbnail(*bytes);
  };
  // iOS picks from the gallery, other platforms through the file picker. Either way a request made
  // while a picker is busy is dropped, not queued.
  if (engine::Platform::DeviceInfo().platform() == "iOS") {
    if (engine::Platform::Gallery().isPickerBusy()) return;
    engine::Platform::Gallery().PickImage("Select a thumbnail", picked);
    return;
  }
  if (engine::Platform::FilePicker().isBusy()) return;
  engine::FilePickRequest request;
  request.types = {"image/*"};
  engine::Platform::FilePicker().Pick(request, [picked](std::vector<std::string> paths) {
    picked(paths.empty() ? std::string() : paths.front());
  });
}

// Fills the editor from a map's data. The input fields are set without notifying, so loading does
// not run the handlers bound to them; the camera, bounds and elements are therefore set directly
// here.
void MapEditor::EditMap(const MapData& data) {
  for (const MapElementData& record : data.elements) OpenElement(data, record);
  if (!data.props.empty())
    if (MapEditorPropsManager* props = MapEditorPropsManager::Instance) props->LoadPropsForEdit(data.props);
  // A map without a contraption leaves the current contraption and its position as they were.
  if (!data.contraptionData.objects.empty()) {
    currentContraption = data.contraptionData;
    currentContraptionPosition = data.contraptionCenter;
  }
  if (nameInputField) nameInputField->SetTextWithoutNotify(data.name);
  // Raw picture bytes win over the base64 text, and a text of nothing but whitespace counts as no
  // thumbnail. With neither, the thumbnail is not touched.
  if (!data.thumbnail.empty()) {
    SetThumbnail(data.thumbnail);
  } else if (data.thumbnailBase64.find_first_not_of(" \t\r\n") != std::string::npos) {
    if (auto texture = Utility::TextureFromBase64(data.thumbnailBase64); texture && *texture)
      SetThumbnail({}, *texture);
  }
  if (cameraTransform)
    cameraTransform->SetPosition({data.cameraPosition.x, data.cameraPosition.y, kCameraDepth});
  if (CameraMovement* controller = CameraMovement::Instance) {
    controller->movementMinBounds = data.cameraBoundsMin;
    controller->movementMaxBounds = data.cameraBoundsMax;
  }
  GenerateLineBorder(false);
  if (cameraPositionXInput) cameraPositionXInput->SetTextWithoutNotify(NumberText(data.cameraPosition.x));
  if (cameraPositionYInput) cameraPositionYInput->SetTextWithoutNotify(NumberText(data.cameraPosition.y));
  // The order must match boundInputFields: lower-left x and y, then upper-right x and y.
  const float bounds[4] = {data.cameraBoundsMin.x, data.cameraBoundsMin.y, data.cameraBoundsMax.x,
                           data.cameraBoundsMax.y};
  for (int i = 0; i < 4; ++i)
    if (boundInputFields[i]) boundInputFields[i]->SetTextWithoutNotify(NumberText(bounds[i]));
  // Runs on its own after a delay, so the frame is placed only once the rest of this method has
  // finished.
  StartCoroutine(CameraVisualizerMove(data.cameraPosition));
  if (startZoomInputField) startZoomInputField->SetTextWithoutNotify(NumberText(data.startZoom));
  if (zoomInputField) zoomInputField->SetTextWithoutNotify(NumberText(data.maxZoom));
}

// Spawns one element and lays the record over its defaults. SpawnMapElement returns nothing, so
// the new element is reached through the last cell, which relies on new cells being appended at
// the end.
void MapEditor::OpenElement(const MapData& data, const MapElementData& record) {
  SpawnMapElement(record.type);
  if (spawnedElementsCells.empty() || !spawnedElementsCells.back()) return;
  MapElement* element = spawnedElementsCells.back()->pinnedMapElement.get();
  if (!element || !element->spriteRenderer) return;
  engine::SpriteRenderer* renderer = element->spriteRenderer.get();
  engine::Transform* tr = element->transform();
  tr->SetPosition({record.position.x, record.position.y, 0});
  tr->SetEulerAngles({0, 0, record.angle});
  // A stretched element carries its size in the transform's scale, any other in the renderer's
  // size. The handles lose their parent before the scale is set, because a child transform would
  // be scaled along with it.
  if (record.stretched) {
    element->SetHandlesParent(nullptr);
    renderer->drawMode = engine::SpriteDrawMode::Simple;
    tr->SetLocalScale({record.scale.x, record.scale.y, 0});
  } else {
    renderer->size = record.spriteSize;
  }
  // Only the alpha is replaced, so an element that gets no picture below keeps the tint it was
  // spawned with.
  engine::Color color = renderer->color;
  color.a = record.transparency;
  renderer->color = color;
  renderer->sortingOrder = record.layer;
  if (record.isBackground) MakeElementBackground(true);
  element->isAutoGenerateColliders = record.isAutoGenerateColliders;

  // A read failure is logged but does not stop the element from opening: it goes on with the
  // sprite it already has, through the same branch as a record without a picture.
  auto picture = MapSaving::ReadElementPicture(data, record);
  if (!picture) engine::Log::Error("Map editor: an element's picture could not be read: " + picture.error());
  if (picture && *picture) {
    std::shared_ptr<engine::Texture2D> texture = *picture;
    // A picture stored in the record itself bypasses the cache and gets an empty cache id. Any
    // other is swapped for the instance the cache returns, so that GetId below is asked about a
    // texture the cache knows.
    bool inline_ = !record.texture.bytes.empty();
    TextureCacheManager* cache = Cache(*this);
    if (!inline_ && cache)
      if (auto cached = cache->GetOrAdd(texture)) texture = cached;
    // The lower limit of 1 keeps a record with zero or negative pixels per unit from reaching the
    // sprite.
    ShowPicture(element, texture, std::max(1, record.texture.pixelsPerUnit));
    element->cachedTextureId = inline_ || !cache ? std::string() : cache->GetId(texture.get());
    // White leaves the picture in its own colours; the spawned tint would otherwise colour it. The
    // list cell gets the same colour and transparency.
    engine::Color white = engine::Color::white();
    white.a = record.transparency;
    renderer->color = white;
    if (element->pinnedCell && element->pinnedCell->image) element->pinnedCell->image->color = white;
  } else if (record.texture.pixelsPerUnit > 0 && renderer->sprite &&
             record.texture.pixelsPerUnit != MapSaving::RoundPixelsPerUnit(renderer->sprite->pixelsPerUnit())) {
    // Without a picture only the sprite's scale can differ. A record of 50 on a sprite of 100
    // rebuilds it at 50, while 0 or an equal value leaves it alone.
    renderer->sprite = Utility::ChangeSpritePPU(renderer->sprite, static_cast<float>(record.texture.pixelsPerUnit), false);
  }
  // Measured only now, because the picture and its pixels per unit decide the bounds: 200 pixels
  // are 2 units wide at 100 pixels per unit and 4 at 50.
  if (renderer->sprite) {
    engine::Vec3 size = renderer->sprite->bounds().size();
    element->originalWidth = size.x;
    element->originalHeight = size.y;
  }
  element->UpdateOperators();
  element->DeselectThisElement();
  if (!record.isAutoGenerateColliders) MakeElementColliders(record);
}

// Rebuilds the hand-made colliders of a record on the selected element, not on one passed in.
// Without a selection or a collider manager it does nothing, and a collider that could not be made
// is skipped.
void MapEditor::MakeElementColliders(const MapElementData& record) {
  ItemEditorCollidersManager* colliders = collidersManager.get();
  MapElement* element = selectedMapElement.get();
  if (!colliders || !element) return;
  for (const BoxColliderData& box : record.boxColliders) {
    engine::BoxCollider2D* made = colliders->AddBox(false);
    if (!made) continue;
    made->SetSize(box.size);
    made->SetOffset(box.offset);
    engine::Transform* object = made->transform();
    // The resize handle sits on the box's first child. It is updated after size and offset are
    // set, so it can follow them.
    if (object->childCount() > 0)
      if (auto* handle = object->GetChild(0)->gameObject()->GetComponent<BoxColliderEditorHandle>())
        handle->UpdateOperators();
    made->gameObject()->SetActive(false);
  }
  for (const CircleColliderData& circle : record.circleColliders) {
    engine::CircleCollider2D* made = colliders->AddCircle(false);
    if (!made) continue;
    made->SetRadius(circle.radius);
    // The outline has a radius of its own beside the collider's. Both radius and offset must be in
    // place before its circle points are computed.
    if (auto* outline = made->gameObject()->GetComponent<DrawCollider>()) {
      outline->radius = circle.radius;
      outline->SetOffset(circle.offset);
      outline->SetCirclePoints();
    }
    made->gameObject()->SetActive(false);
  }
  for (const PolygonColliderData& polygon : record.polygonColliders) {
    engine::PolygonCollider2D* made = colliders->AddPolygon();
    if (!made) continue;
    made->SetPoints(polygon.points);
    // Called after SetPoints, since the editor component has to line up with the points the
    // collider now holds.
    if (auto* editor = made->gameObject()->GetComponent<PolygonColliderEditor>()) editor->AlignWithExistingCollider();
    made->gameObject()->SetActive(false);
  }
  element->SetColliderCellsActive(false);
  // What the record says wins over the collider list switching to hand-made ones.
  element->isAutoGenerateColliders = record.isAutoGenerateColliders;
}

// Moves the start-position frame after a real-time wait. The visualizer is tested after the wait
// and not before, as it may be gone by then.
engine::Routine MapEditor::CameraVisualizerMove(engine::Vec2 position) {
  co_await engine::wait::SecondsRealtime(kVisualizerDelay);
  if (!cameraVisualizer) co_return;
  cameraVisualizer->SetPosition({position.x, position.y, 0});
  if (auto* frame = cameraVisualizer->gameObject()->GetComponent<CameraVisualizer>()) frame->UpdateBounds();
}

void MapEditor::SetContraptionPreviewActive(bool value) {
  if (contraptionPreview) contraptionPreview->SetActive(value);
}

// Entering saves the camera, hides the editor's elements and builds the collected map; leaving
// restores the camera, destroys what was built and shows the elements again. The saved values are
// meaningful only after an entry, so leaving has to follow one.
void MapEditor::SetTestMode(bool value) {
  // These are flipped, not set to the given value, so they return to their editing state only when
  // entering and leaving alternate.
  for (auto& object : objsToTurnDuringTestMode)
    if (object) object->SetActive(!object->activeSelf());
  engine::Camera* camera = engine::Camera::main();
  CameraMovement* controller = CameraMovement::Instance;
  if (value) {
    if (SpawnManager* spawner = SpawnManager::Instance) spawner->ResetFlip();
    // Saved before the map is built, so the values are those of editing and not of the test.
    if (cameraTransform) savedCameraPosition = cameraTransform->position();
    if (camera) savedCameraOrtho = camera->orthographicSize;
    if (controller) savedCameraMaxOrtho = controller->zoomMaxOrtho;
    DeselectElement();
    for (auto& cell : spawnedElementsCells)
      if (cell && cell->pinnedMapElement) {
        // Hand-made collider previews are objects of their own; the built map has the real ones.
        cell->pinnedMapElement->SetCollidersPreviewActive(false);
        cell->pinnedMapElement->gameObject()->SetActive(false);
      }
    SetContraptionPreviewActive(false);
    if (!CustomMapLoader::LoadMapFromData(CustomMapLoader::CollectDataFromEditor())) {
      // The rest of entering stays undone, but the player must be able to get back.
      if (turnOffTestModeButton && !IsBuildMode()) turnOffTestModeButton->SetActive(true);
      return;
    }
    // Reached only when the build succeeded; a failed one returns above with the border and the
    // props still showing.
    if (borderLineRenderer) borderLineRenderer->gameObject()->SetActive(false);
    if (turnOffTestModeButton) turnOffTestModeButton->SetActive(true);
    if (MapEditorPropsManager* props = MapEditorPropsManager::Instance) props->SetPropsActive(false);
    return;
  }
  if (cameraTransform) cameraTransform->SetPosition(savedCameraPosition);
  if (camera) camera->orthographicSize = savedCameraOrtho;
  if (controller) controller->zoomMaxOrtho = savedCameraMaxOrtho;
  for (auto& cell : spawnedElementsCells)
    if (cell && cell->pinnedMapElement) cell->pinnedMapElement->gameObject()->SetActive(true);
  if (borderLineRenderer) borderLineRenderer->gameObject()->SetActive(true);
  // The list is emptied along with the objects, so the next test does not start with references to
  // destroyed ones.
  for (auto& built : spawnedTestModeObjects)
    if (built) Destroy(built.get());
  spawnedTestModeObjects.clear();
  ActionManager* registry = ActionManager::Instance();
  // Has to come before the prop sweep further down, which removes the props this call may place.
  if (registry) registry->ClearWorld(false);
  for (auto& object : objsToDisableAfterTestMode)
    if (object) object->SetActive(false);
  MapEditorPropsManager* props = MapEditorPropsManager::Instance;
  if (props) props->SetPropsActive(true);
  if (registry) {
    // Props that the world clearing placed again belong to the test as well.
    for (auto& prop : registry->spawnedMapProps)
      if (prop) Destroy(prop.get());
    registry->spawnedMapProps.clear();
    registry->mapPropsData.clear();
  }
  SetContraptionPreviewActive(true);
  // A test that was paused or slowed down must not leave the editor running at that speed.
  engine::Time::SetTimeScale(1.0f);
}

// The text is switched first because IsBuildMode reads it, and SetTestMode asks IsBuildMode when a
// build fails. SetTestMode shows the exit button after a successful build, so the button is hidden
// afterwards.
void MapEditor::SetBuildMode(bool value) {
  if (buildModeText) buildModeText->SetActive(value);
  SetTestMode(value);
  if (turnOffTestModeButton) turnOffTestModeButton->SetActive(false);
}

// Leaves build mode on every path. False discards what was built; true first stores it as the
// map's contraption, and if collecting fails the previous contraption is kept.
void MapEditor::ApplyBuildMode(bool value) {
  if (!value) {
    SetBuildMode(false);
    return;
  }
  AutosaveManager* collector = AutosaveManager::Instance();
  if (!collector) {
    engine::Log::Error("Map editor: no contraption collector in the scene");
    SetBuildMode(false);
    return;
  }
  engine::Vec3 center;
  std::vector<PhysicalBehaviour*> objects;
  auto record = collector->CollectAllItems(center, objects);
  if (!record) {
    engine::Log::Error("Map editor: the contraption could not be collected: " + record.error());
    SetBuildMode(false);
    return;
  }
  // Written only after collecting succeeded. The position keeps x and y and drops the depth.
  currentContraption = *record;
  currentContraptionPosition = {center.x, center.y};
  // The record now stands for these objects, so the live ones are removed before the preview takes
  // their place.
  for (PhysicalBehaviour* object : objects)
    if (object && !engine::IsNull(object)) Destroy(object->gameObject());
  if (previewSpawner) {
    engine::Ref<MapEditor> self = this;
    previewSpawner->SpawnContraptionPreviewAsync(
        currentContraption, currentContraptionPosition,
        [self](engine::Transform* root, std::vector<engine::SpriteRenderer*>) {
          if (!self) return;
          // The old preview goes only when the answer arrives. A null root then leaves the editor
          // with no preview.
          if (self->contraptionPreview) Destroy(self->contraptionPreview.get());
          self->contraptionPreview = root ? root->gameObject() : nullptr;
          // SetBuildMode below may have run before this callback, when it could switch on only the
          // earlier preview, so the new one is activated here.
          if (root) root->gameObject()->SetActive(true);
        },
        false);
  }
  SetBuildMode(false);
}

}  // namespace game
