/*
 * Turns a MapData record into live objects in the scene. A caller fills a static slot with
 * PrepareLoading or PrepareEdit, and Start of the next loader takes it, either building the map or
 * passing it to the map editor. Build works in a fixed order, elements, camera, props, then
 * contraption, and stops at the first failure, which travels up as a Status to LoadMapFromData.
 * The builder functions are static and reach the scene's element kinds and prop spawning through
 * Instance, so a loader must be awake before they run.
 */
#include "game/editors/CustomMapLoader.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/ActionManager.h"
#include "game/core/HitParticle.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/SpriteOutline.h"
#include "game/core/Utility.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/MapSaving.h"
#include "game/scene/CustomMapScene.h"
#include "game/scene/ErrorLogDialogue.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
// Generated element sprites are drawn at this density; others are re-made.
constexpr int kGeneratedPixelsPerUnit = 16;
// Elements and props are placed at z 0, so the camera stands 20 units off their plane.
constexpr float kCameraDepth = -20.0f;

// The comma expression yields true, so initialising this constant is what registers the hook. The
// statics outlive a runtime reset, and without the hook they would carry old pointers and pending
// maps into the next run.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  CustomMapLoader::Instance = nullptr;
  MapPropSpawner::active = nullptr;
  CustomMapLoader::isCurrentlyLoading = false;
  CustomMapLoader::isCurrentlyEdit = false;
  CustomMapLoader::dataToLoad = {};
  CustomMapLoader::dataToEdit = {};
}, true);

// The name is read when asked for, not now. Start leaves dataToLoad filled after taking it, so the
// name stays available while the map is played.
const bool kPlayedNameRegistered =
    (CustomMapScene::playedMapName() = [] { return CustomMapLoader::dataToLoad.name; }, true);

engine::Status Fail(const std::string& message) { return engine::Status::Fail(message); }

// An existing inventory has the final word: if it returns null, the catalogue is not tried.
engine::GameObject* ItemTemplate(int id) {
  if (Inventory* inventory = Inventory::Instance) return inventory->GetItemById(id);
  ItemData::Ptr item = ItemCatalogue::Find(id);
  return item && !item->prefab.empty() ? engine::Templates::Get(item->prefab) : nullptr;
}

void SetAlpha(engine::SpriteRenderer* renderer, float alpha) {
  engine::Color color = renderer->color;
  color.a = alpha;
  renderer->color = color;
}
}  // namespace

// The pointers are cleared only while they still name this loader, so a newer one that has already
// woken keeps its registration.
void CustomMapLoader::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (MapPropSpawner::active == this) MapPropSpawner::active = nullptr;
}

void CustomMapLoader::Start() {
  if (isCurrentlyLoading) {
    // The flag drops before the build, so a failed map is not tried again by the next loader that
    // starts.
    isCurrentlyLoading = false;
    // Building from a copy keeps the map steady even if the slot is refilled meanwhile.
    MapData copy = dataToLoad;
    // A failed build ends Start here, before the edit slot is looked at.
    if (!LoadMapFromData(copy)) return;
  }
  if (isCurrentlyEdit) {
    isCurrentlyEdit = false;
    if (MapEditor* editor = MapEditor::Instance) editor->EditMap(dataToEdit);
    else engine::Log::Error("CustomMapLoader: no map editor to open the map in");
  }
}

void CustomMapLoader::PrepareLoading(const MapData& data) {
  dataToLoad = data;
  isCurrentlyLoading = true;
}

void CustomMapLoader::PrepareEdit(const MapData& data) {
  dataToEdit = data;
  isCurrentlyEdit = true;
}

engine::Status CustomMapLoader::LoadMapFromData(const MapData& data) {
  // Time stands still while the map is half built, so bodies do not fall before the ground under
  // them exists. Success sets the scale to 1, whatever it was before.
  engine::Time::SetTimeScale(0.0f);
  engine::Status built = Build(data);
  if (!built) {
    engine::Log::Error("CustomMapLoader: the map '" + data.name + "' failed to build: " + built.error());
    ReportFailure(built.error());
    return built;
  }
  engine::Time::SetTimeScale(1.0f);
  return {};
}

engine::Status CustomMapLoader::Build(const MapData& data) {
  for (size_t i = 0; i < data.elements.size(); ++i)
    if (auto element = BuildElement(data, data.elements[i], i); !element) return element;
  PlaceCamera(data);
  for (const MapPropData& prop : data.props) {
    // Props need the live loader, since its propSpawner may replace the item lookup. One prop that
    // cannot be placed fails the whole map.
    bool placed = Instance ? Instance->SpawnProp(prop, true) != nullptr : false;
    if (!placed) return Fail("Prop of item " + std::to_string(prop.id) + " could not be placed");
  }
  return SpawnMapContraption(data);
}

// The checks run before anything is created, and the index goes into the message, as in "Element
// 3: unknown element kind 12". The type is a position in the elements list, so reordering that
// list changes what saved maps show.
engine::Status CustomMapLoader::BuildElement(const MapData& data, const MapElementData& element, size_t index) {
  const std::string where = "Element " + std::to_string(index);
  if (!Instance || !Instance->elementsBase) return Fail(where + ": the scene has no element kinds");
  const auto& kinds = Instance->elementsBase->elements;
  if (element.type < 0 || element.type >= static_cast<int>(kinds.size()))
    return Fail(where + ": unknown element kind " + std::to_string(element.type));
  const MapElements& kind = kinds[element.type];
  if (!kind.spawnablePrefab) return Fail(where + ": the element kind has no template");
  engine::GameObject* object = engine::Instantiate(kind.spawnablePrefab.get(), {element.position.x, element.position.y, 0},
                                                   engine::Quaternion::identity());
  if (!object) return Fail(where + ": the element could not be made");
  engine::Vec3 euler = object->transform()->eulerAngles();
  // The saved angle replaces only the turn about z; the template's x and y angles are kept.
  object->transform()->SetEulerAngles({euler.x, euler.y, element.angle});
  // Listed before the picture is read, so an element whose picture fails is still among the test
  // mode's objects.
  if (MapEditor* editor = MapEditor::Instance) editor->spawnedTestModeObjects.push_back(object);
  auto* renderer = object->GetComponent<engine::SpriteRenderer>();
  if (renderer)
    if (auto picture = ApplyPicture(data, element, kind, renderer); !picture) return Fail(where + ": " + picture.error());
  // The scale must be set before AddColliders, which divides the saved collider sizes by it.
  object->transform()->SetLocalScale({element.scale.x, element.scale.y, 0});
  if (!element.isBackground) {
    AddColliders(element, kind, renderer);
    object->SetLayer(kSolidLayer);
  }
  // Comes after the solid layer so that water wins. Background water gets this layer too, but no
  // colliders.
  if (kind.isWater) object->SetLayer(kWaterLayer);
  return {};
}

engine::Status CustomMapLoader::ApplyPicture(const MapData& data, const MapElementData& element,
                                             const MapElements& kind, engine::SpriteRenderer* renderer) {
  if (element.stretched) renderer->drawMode = engine::SpriteDrawMode::Simple;
  else renderer->size = element.spriteSize;
  renderer->sortingOrder = element.layer;
  // There are three outcomes: an error fails the element, a texture becomes its sprite, and a null
  // texture means it has no picture of its own. In the last case a kind that is not generated
  // keeps its template's sprite.
  auto picture = MapSaving::ReadElementPicture(data, element);
  if (!picture) return Fail(picture.error());
  if (*picture) {
    // Pixels per unit divide the texture's size, so values below 1 are raised to 1.
    renderer->sprite = Utility::CreateSpriteFromTexture(*picture, std::max(1, element.texture.pixelsPerUnit), false);
    renderer->color = engine::Color::white();
  } else if (kind.isGenerated) {
    GenerateElement(renderer, kind, element);
  }
  // Has to come last, because both branches above may reset the colour to opaque white.
  SetAlpha(renderer, element.transparency);
  return {};
}

void CustomMapLoader::GenerateElement(engine::SpriteRenderer* spriteRenderer, const MapElements& currentMapElement,
                                      const MapElementData& elementData) {
  auto sprite = currentMapElement.spriteToGenerate;
  // A saved density of 16 uses the kind's sprite as it is. A density of 32 makes a new sprite, and
  // 0 also differs from 16 and makes one at 1.
  if (sprite && elementData.texture.pixelsPerUnit != kGeneratedPixelsPerUnit)
    sprite = Utility::ChangeSpritePPU(sprite, std::max(1, elementData.texture.pixelsPerUnit), false);
  spriteRenderer->sprite = sprite;
  spriteRenderer->color = engine::Color::white();
  if (auto* hit = spriteRenderer->gameObject()->GetComponent<HitParticle>())
    hit->particle = currentMapElement.hitParticle;
}

// Needs the sprite, draw mode and scale already in place. Either one polygon is traced from the
// sprite's outline or the saved shapes are added; an element without a renderer gets no colliders.
void CustomMapLoader::AddColliders(const MapElementData& elementData, const MapElements& mapElement,
                                   engine::SpriteRenderer* spriteRenderer) {
  engine::GameObject* object = spriteRenderer ? spriteRenderer->gameObject() : nullptr;
  if (!object) return;
  std::vector<engine::Collider2D*> made;
  if (elementData.isAutoGenerateColliders) {
    auto* polygon = object->AddComponent<engine::PolygonCollider2D>();
    if (spriteRenderer->sprite) {
      auto paths = SpriteOutline::Trace(*spriteRenderer->sprite);
      // Drops the paths the new component starts with; each traced path is then written at the
      // index just past the end, which appends it.
      polygon->SetPathCount(0);
      for (const auto& path : paths) polygon->SetPath(polygon->pathCount(), path);
    }
    // The outline is that of a single sprite, so a renderer drawn at its own size needs it
    // stretched to match.
    if (spriteRenderer->drawMode != engine::SpriteDrawMode::Simple)
      GenerateCollision(elementData, polygon, spriteRenderer, mapElement);
    made.push_back(polygon);
  } else {
    bool simple = spriteRenderer->drawMode == engine::SpriteDrawMode::Simple;
    engine::Vec3 local = object->transform()->localScale();
    // For a simple sprite the object's scale enlarges its colliders, so it is divided out first. A
    // saved box of 6 by 2 on a scale of 3 by 2 becomes 2 by 1, which the scale brings back to 6 by
    // 2.
    engine::Vec2 s = simple ? engine::Vec2{local.x, local.y} : engine::Vec2{1, 1};
    for (const BoxColliderData& box : elementData.boxColliders) {
      auto* collider = object->AddComponent<engine::BoxCollider2D>();
      collider->SetSize({box.size.x / s.x, box.size.y / s.y});
      collider->SetOffset({box.offset.x / s.x, box.offset.y / s.y});
      made.push_back(collider);
    }
    for (const CircleColliderData& circle : elementData.circleColliders) {
      auto* collider = object->AddComponent<engine::CircleCollider2D>();
      // A circle cannot stretch unevenly, so the larger axis counts: radius 6 at scale 2 by 3 is
      // stored as 2.
      collider->SetRadius(circle.radius / std::max(s.x, s.y));
      collider->SetOffset({circle.offset.x / s.x, circle.offset.y / s.y});
      made.push_back(collider);
    }
    for (const PolygonColliderData& polygon : elementData.polygonColliders) {
      auto* collider = object->AddComponent<engine::PolygonCollider2D>();
      std::vector<engine::Vec2> points;
      for (engine::Vec2 p : polygon.points) points.push_back({p.x / s.x, p.y / s.y});
      collider->SetPoints(points);
      made.push_back(collider);
    }
  }
  // Trigger colliders report contact without blocking, so objects can enter the water.
  if (mapElement.isWater)
    for (engine::Collider2D* collider : made) collider->SetIsTrigger(true);
}

void CustomMapLoader::GenerateCollision(const MapElementData& elementData, engine::PolygonCollider2D* polygon,
                                        engine::SpriteRenderer* spriteRenderer, const MapElements& element) {
  (void)element;
  if (!polygon || !spriteRenderer || !spriteRenderer->sprite) return;
  engine::Vec3 own = spriteRenderer->sprite->bounds().size();
  if (own.x <= 0 || own.y <= 0) return;
  // A sprite of 2 by 1 shown at 8 by 3 gives factors 4 and 3, so the outline point 1,0.5 moves to
  // 4,1.5. The check above keeps an empty sprite from dividing by zero.
  engine::Vec2 factor{elementData.spriteSize.x / own.x, elementData.spriteSize.y / own.y};
  for (int i = 0; i < polygon->pathCount(); ++i) {
    std::vector<engine::Vec2> path = polygon->GetPath(i);
    for (engine::Vec2& p : path) p = {p.x * factor.x, p.y * factor.y};
    polygon->SetPath(i, path);
  }
}

// The camera and its controller are set independently, and a scene lacking either still builds.
void CustomMapLoader::PlaceCamera(const MapData& data) {
  if (engine::Camera* camera = engine::Camera::main()) {
    camera->transform()->SetPosition({data.cameraPosition.x, data.cameraPosition.y, kCameraDepth});
    camera->orthographicSize = data.startZoom;
  }
  if (CameraMovement* controller = CameraMovement::Instance) {
    controller->zoomMaxOrtho = data.maxZoom;
    controller->movementMinBounds = data.cameraBoundsMin;
    controller->movementMaxBounds = data.cameraBoundsMax;
  }
}

engine::Status CustomMapLoader::SpawnMapContraption(const MapData& data) {
  // A map without a contraption succeeds even where there is no spawner.
  if (data.contraptionData.objects.empty()) return {};
  SpawnManager* spawner = SpawnManager::Instance;
  if (!spawner) return Fail("The scene has no spawner for the map's contraption");
  // The selection comes first because SpawnContraption is given only the output list and the
  // centre.
  spawner->SelectContraption(data.contraptionData);
  std::vector<PhysicalBehaviour*> spawned;
  spawner->SpawnContraption(spawned, data.contraptionCenter);
  if (ActionManager* registry = ActionManager::Instance()) {
    registry->customMapContraptionData = data.contraptionData;
    registry->customMapContraptionCenter = data.contraptionCenter;
  }
  return {};
}

// A propSpawner, when set, decides alone. Otherwise a prop with collision is a full copy of the
// item, while one without is a new object carrying just the item's sprite, with none of its
// behaviours or colliders.
engine::GameObject* CustomMapLoader::MakePropObject(const MapPropData& propData) {
  if (propSpawner) return propSpawner(propData);
  engine::GameObject* itemTemplate = ItemTemplate(propData.id);
  if (!itemTemplate) return nullptr;
  engine::Vec3 at{propData.position.x, propData.position.y, 0};
  if (propData.collision) return engine::Instantiate(itemTemplate, at, engine::Quaternion::identity());
  engine::GameObject* bare = engine::GameObject::Create(itemTemplate->name);
  bare->transform()->SetPosition(at);
  auto* renderer = bare->AddComponent<engine::SpriteRenderer>();
  if (auto* source = itemTemplate->GetComponent<engine::SpriteRenderer>()) renderer->sprite = source->sprite;
  return bare;
}

engine::GameObject* CustomMapLoader::SpawnProp(const MapPropData& propData, bool addActionData) {
  engine::GameObject* prop = MakePropObject(propData);
  if (!prop) {
    engine::Log::Warning("Map prop of item " + std::to_string(propData.id) + " could not be placed");
    return nullptr;
  }
  if (propData.flipped) {
    engine::Vec3 scale = prop->transform()->localScale();
    // Mirrors by negating x, so a scale of 2 becomes -2.
    prop->transform()->SetLocalScale({-scale.x, scale.y, 0});
  }
  auto* renderer = prop->GetComponent<engine::SpriteRenderer>();
  if (renderer) renderer->sortingOrder = propData.layer;
  if (propData.collision) {
    if (!propData.physics) {
      // Without its body the prop no longer moves under physics but keeps its colliders.
      // DestroyImmediate takes effect before the prop is registered below.
      if (auto* physical = prop->GetComponent<PhysicalBehaviour>()) DestroyImmediate(physical);
      if (auto* body = prop->GetComponent<engine::Rigidbody2D>()) DestroyImmediate(body);
    }
    if (addActionData)
      if (ActionManager* registry = ActionManager::Instance()) {
        // Both lists grow together, so a prop and its data share an index. Props without collision
        // are not entered, even with addActionData.
        registry->spawnedMapProps.push_back(prop);
        registry->mapPropsData.push_back(propData);
      }
  }
  prop->transform()->SetEulerAngles({0, 0, propData.angle});
  if (renderer) SetAlpha(renderer, propData.alpha);
  if (MapEditorPropsManager* props = MapEditorPropsManager::Instance) props->spawnedTestProps.push_back(prop);
  return prop;
}

void CustomMapLoader::ReportFailure(const std::string& failure) {
  ErrorLogDialogue::Offer(Instance, kCorruptedText, failure);
}

}  // namespace game
