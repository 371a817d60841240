// Turning the map editor's scene into a map record, its generated thumbnail and the save.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Record.h"
#include "game/core/DialogueManager.h"
#include "game/core/Utility.h"
#include "game/editors/CustomMapLoader.h"
#include "game/editors/DrawCollider.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/MapElement.h"
#include "game/editors/MapSaving.h"
#include "game/editors/TextureCacheManager.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
// Used for the picked thumbnail and the generated one alike.
constexpr int kJpgQuality = 80;

// Copies the hand-drawn shapes into the record, skipping empty references.
void CollectColliders(const MapElement& element, MapElementData& out) {
  for (const auto& box : element.boxColliders)
    if (box) out.boxColliders.push_back({box->size(), box->offset()});
  for (const auto& circle : element.circleColliders) {
    if (!circle) continue;
    auto* outline = circle->gameObject()->GetComponent<DrawCollider>();
    CircleColliderData record;
    record.radius = circle->radius();
    // A circle's offset is read from its outline component, not from the collider; without an
    // outline it is recorded as zero.
    record.offset = outline ? outline->offset : engine::Vec2{};
    out.circleColliders.push_back(record);
  }
  for (const auto& polygon : element.polygonColliders)
    if (polygon) {
      PolygonColliderData record;
      record.points = polygon->points();
      out.polygonColliders.push_back(record);
    }
}

// Builds the record of one placed element and enters its picture in `table`. The table is shared
// by all elements of one collection, so it has to outlive the calls.
MapElementData CollectElement(const MapElement& element, MapTextureTable& table, const TextureCacheManager* cache) {
  MapElementData out;
  out.type = element.mapElementID;
  const engine::Transform* tr = element.transform();
  engine::Vec3 at = tr->position(), scale = tr->localScale();
  out.position = {at.x, at.y};
  out.scale = {scale.x, scale.y};
  out.angle = tr->eulerAngles().z;
  out.isBackground = element.isBackground;
  out.isAutoGenerateColliders = element.isAutoGenerateColliders;
  const engine::SpriteRenderer* renderer = element.spriteRenderer.get();
  // Without a renderer these fields keep their defaults. A renderer without a sprite still gives
  // layer, size and transparency, with 0 as pixels per unit.
  if (renderer) {
    out.layer = renderer->sortingOrder;
    out.spriteSize = renderer->size;
    out.transparency = renderer->color.a;
    out.stretched = renderer->drawMode == engine::SpriteDrawMode::Simple;
    out.texture.pixelsPerUnit = renderer->sprite ? MapSaving::RoundPixelsPerUnit(renderer->sprite->pixelsPerUnit()) : 0;
  }
  out.texture.layer = 0;
  const engine::Texture2D* picture = nullptr;
  // Stays null for an element whose texture was not changed, so its picture is not copied into the
  // map.
  if (element.isTextureChanged && renderer && renderer->sprite) picture = renderer->sprite->texture().get();
  // A cache id decides the table; a picture the cache never saw stays inline.
  const TextureCacheManager* known = element.cachedTextureId.empty() ? nullptr : cache;
  // A failure costs only the picture: it is logged and the element is still saved with its place,
  // scale and shapes.
  if (auto stored = table.StorePicture(out, picture, known); !stored)
    engine::Log::Error("Map editor: an element's picture could not be stored: " + stored.error());
  // Shapes of an auto-generating element are left out, as the flag in the record already says how
  // they come about.
  if (!out.isAutoGenerateColliders) CollectColliders(element, out);
  return out;
}

// Records one prop. Id, physics, collision and flip come from its prop component and keep their
// defaults when that is absent.
MapPropData CollectProp(const MapElement& prop) {
  MapPropData out;
  const engine::Transform* tr = prop.transform();
  engine::Vec3 at = tr->position();
  out.position = {at.x, at.y};
  out.angle = tr->eulerAngles().z;
  if (prop.spriteRenderer) {
    out.layer = prop.spriteRenderer->sortingOrder;
    out.alpha = MapSaving::RoundAlpha(prop.spriteRenderer->color.a);
  }
  if (prop.prop) {
    out.id = prop.prop->id;
    out.physics = prop.prop->hasPhysics;
    out.collision = prop.prop->hasCollision;
    out.flipped = prop.prop->isFlipped;
  }
  return out;
}
}  // namespace

namespace {
// The editor's own cache comes first and the global one is the fallback; the result can be null,
// which callers must allow for.
const TextureCacheManager* CacheOf(const MapEditor& editor) {
  return editor.textureCacheManager ? editor.textureCacheManager.get() : TextureCacheManager::Instance;
}

// The editor's map but for its thumbnail and its picture table.
MapData CollectContent(MapEditor& editor, MapTextureTable& table) {
  // Both the save and EditorStateKey go through here, so a field added to this record also counts
  // when the editor's state is compared.
  MapData data;
  data.version = Utility::GetGameVersion();
  if (CameraMovement* controller = CameraMovement::Instance) {
    data.cameraBoundsMin = controller->movementMinBounds;
    data.cameraBoundsMax = controller->movementMaxBounds;
  }
  const TextureCacheManager* cache = CacheOf(editor);
  // Elements are written in the order of the cell list, so reordering the cells changes the record
  // even when nothing has moved.
  for (const auto& cell : editor.spawnedElementsCells)
    if (cell && cell->pinnedMapElement) data.elements.push_back(CollectElement(*cell->pinnedMapElement, table, cache));
  if (MapEditorPropsManager* props = MapEditorPropsManager::Instance)
    for (const auto& prop : props->spawnedProps)
      if (prop) data.props.push_back(CollectProp(*prop));
  engine::Vec3 camera = editor.GetCameraPosition();
  data.cameraPosition = {camera.x, camera.y};
  data.startZoom = editor.GetStartZoom();
  data.maxZoom = editor.GetMaxZoom();
  data.name = editor.nameInputField ? editor.nameInputField->text() : std::string();
  if (data.name.empty()) data.name = "Untitled";
  data.contraptionData = editor.currentContraption;
  data.contraptionCenter = editor.currentContraptionPosition;
  return data;
}
}  // namespace

// Gathers the full record: content first, then thumbnail, then picture table. Without an editor
// the record holds just the version, the camera bounds and a placeholder name.
MapData CustomMapLoader::CollectDataFromEditor() {
  MapEditor* editor = MapEditor::Instance;
  if (!editor) {
    MapData data;
    data.version = Utility::GetGameVersion();
    if (CameraMovement* controller = CameraMovement::Instance) {
      data.cameraBoundsMin = controller->movementMinBounds;
      data.cameraBoundsMax = controller->movementMaxBounds;
    }
    engine::Log::Warning("Failed connection to Map Editor");
    data.name = "Untitled";
    return data;
  }
  const TextureCacheManager* cache = CacheOf(*editor);
  MapTextureTable table;
  // Fills `table` as a side effect, so it must come before the table is built below.
  MapData data = CollectContent(*editor, table);
  std::shared_ptr<engine::Texture2D> picked = editor->ThumbnailTexture();
  auto encoded = picked ? Utility::TextureToBase64(*picked, kJpgQuality) : engine::Result<std::string>(std::string());
  // The generated thumbnail steps in both when no picture was picked and when the picked one
  // cannot be encoded.
  data.thumbnailBase64 = picked && encoded ? *encoded : GenerateMapThumbnail();
  // Without a cache the record's textures stay at their default; a failed build is logged and the
  // rest of the map is still returned.
  if (cache) {
    auto textures = table.Build(*cache);
    if (textures) data.textures = std::move(*textures);
    else engine::Log::Error("Map editor: the picture table could not be built: " + textures.error());
  }
  return data;
}

// Gives a string that stands for the current state of the map, so two states can be compared
// without writing a file. It is empty when there is no editor.
std::string CustomMapLoader::EditorStateKey() {
  MapEditor* editor = MapEditor::Instance;
  if (!editor) return {};
  MapTextureTable table;
  std::string key = engine::Records::ToJson(CollectContent(*editor, table));
  // CollectContent leaves the picture table out of the record, so its ids are appended: with ids a
  // and b the key ends in "|a|b" before the thumbnail part.
  for (const std::string& id : table.ids) key += "|" + id;
  std::shared_ptr<engine::Texture2D> picked = editor->ThumbnailTexture();
  // The picked thumbnail is told apart by its address, which avoids encoding it. The key therefore
  // has meaning only within one run, and changing pixels inside the same texture object does not
  // alter it.
  key += picked ? "|thumbnail " + std::to_string(reinterpret_cast<uintptr_t>(picked.get())) : "|made";
  return key;
}

// Renders the map from its start view and returns it as text, or an empty string when the texture
// cannot be created or encoded. Without a screenshot camera the picture is encoded with nothing
// rendered into it.
std::string CustomMapLoader::GenerateMapThumbnail() {
  MapEditor* editor = MapEditor::Instance;
  auto picture = engine::Texture2D::Create(kThumbnailWidth, kThumbnailHeight);
  if (!picture) return {};
  engine::Camera* lens = editor ? editor->screenshotCamera.get() : nullptr;
  if (lens) {
    // Everything of the map goes on the layer the lens sees, and back afterwards.
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> layers;
    // Notes the old layer before changing it; the pairs are what the restoring loop works from.
    auto lift = [&layers](MapElement* element) {
      if (!element) return;
      layers.emplace_back(element->gameObject(), element->gameObject()->layer());
      element->gameObject()->SetLayer(kThumbnailLayer);
    };
    for (const auto& cell : editor->spawnedElementsCells)
      if (cell) lift(cell->pinnedMapElement.get());
    if (MapEditorPropsManager* props = MapEditorPropsManager::Instance)
      for (const auto& prop : props->spawnedProps) lift(prop.get());
    engine::Vec3 at = editor->GetCameraPosition();
    // The lens takes the position and zoom stored with the map, so the thumbnail shows what a
    // player sees at the start.
    lens->transform()->SetPosition({at.x, at.y, MapEditor::kCameraDepth});
    lens->orthographicSize = editor->GetStartZoom();
    Utility::RenderCameraInto(lens, **picture);
    // Must be reached once objects were lifted: a return between the two would leave the map on
    // the thumbnail layer.
    for (auto& [object, layer] : layers)
      if (object) object->SetLayer(layer);
  }
  // Without alpha the picture always goes out as a JPG.
  std::vector<engine::Color32> pixels = (*picture)->GetPixels32();
  for (engine::Color32& p : pixels) p.a = 255;
  (*picture)->SetPixels32(pixels);
  auto text = Utility::TextureToBase64(**picture, kJpgQuality);
  return text ? *text : std::string();
}

// Collects, writes and then reports. A failed write is logged and ends here, without a dialogue.
void MapSaving::SaveMap() {
  MapData data = CustomMapLoader::CollectDataFromEditor();
  auto written = SaveMapData(data);
  if (!written) {
    engine::Log::Error("The map could not be saved: " + written.error());
    return;
  }
  // Updated only after a successful write, so a failed save leaves the old key in place. It is
  // computed from the editor anew because `data` also holds the thumbnail and textures, which the
  // key represents differently.
  if (MapEditor* editor = MapEditor::Instance) editor->savedStateKey = CustomMapLoader::EditorStateKey();
  const std::string& name = data.name;
  DialogueManager* dialogue = DialogueManager::Instance;
  // The map is already on disk at this point; a scene without a dialogue just shows no message.
  if (!dialogue) return;
  dialogue->ConfigureButtons([] {}, [] {});
  dialogue->ShowDialogue(DialogueType::Information, name + " successfully saved", true, false, "Ok", "", "");
}

}  // namespace game
