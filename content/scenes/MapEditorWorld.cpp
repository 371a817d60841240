/*
 * Builds what the map editor shows in the world rather than on its screen, and the templates it
 * spawns from. Each template is registered once under its name, with a builder that adds the
 * components and wires them to each other; a repeated registration is skipped, and the prefab is
 * fetched through Templates::Get. BuildMapEditorWorld runs the map editor's share and stores the
 * results on the editor, the element kinds and the managers. The move gizmo and the collider
 * templates also serve the item editor, which calls for them directly.
 */
#include "content/scenes/MapEditorWorld.h"

#include <string>

#include "content/sprites/EditorSprites.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/editors/BoxColliderEditorHandle.h"
#include "game/editors/BoxEditor.h"
#include "game/editors/CameraVisualizer.h"
#include "game/editors/DrawCollider.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/MapElement.h"
#include "game/editors/MapElementResizeHandle.h"
#include "game/editors/MoveToolManager.h"
#include "game/editors/MoveToolPoint.h"
#include "game/editors/PointMoving.h"
#include "game/editors/PolygonColliderEditor.h"
#include "game/editors/PolygonEditor.h"
#include "game/editors/PolygonHandle.h"

using namespace engine;

namespace content {

namespace {
// Over every map element and prop.
constexpr int kHandleOrder = 1000;
constexpr float kLineWidth = 0.08f;
constexpr float kHandleRadius = 0.3f;
const Color kSelection{0.27f, 0.55f, 0.95f, 1};
const Color kCollider{0.35f, 0.95f, 0.45f, 1};
const Color kFrame{1, 0.85f, 0.3f, 1};
const Color kLargestFrame{1, 0.5f, 0.3f, 1};
const Vec2 kStartSize{6, 2};
// Layer the thumbnail camera sees.
constexpr int kThumbnailLayer = 9;

// Lines sort at 999, one below the handles' 1000, so a handle stays visible where it sits on its
// own outline.
LineRenderer* Line(GameObject& go, Color color, float width = kLineWidth) {
  auto* line = go.AddComponent<LineRenderer>();
  line->SetStartWidth(width);
  line->SetEndWidth(width);
  line->SetStartColor(color);
  line->SetEndColor(color);
  line->sortingOrder = kHandleOrder - 1;
  return line;
}

// A round handle that the pointer reaches, in front of what it edits.
GameObject* Handle(const std::string& name, Transform* parent, Vec3 at, Color tint) {
  GameObject* handle = GameObject::Create(name, parent);
  handle->transform()->SetLocalPosition(at);
  auto* renderer = handle->AddComponent<SpriteRenderer>();
  renderer->sprite = EditorHandleSprite();
  renderer->color = tint;
  renderer->sortingOrder = kHandleOrder;
  auto* zone = handle->AddComponent<CircleCollider2D>();
  zone->SetRadius(kHandleRadius);
  zone->SetIsTrigger(true);
  return handle;
}

// Registers the editable twin of one element kind: the look of the spawnable prefab, plus a click
// zone, a selection outline and resize handles. A name already registered is left alone, so the id
// and prefab of the first call stay in force.
void ElementTemplate(const std::string& name, int id, const game::MapElements& kind) {
  if (Templates::Has(name)) return;
  // A handle, not a pointer: the template is built later, when its source may be gone.
  Ref<GameObject> built = kind.spawnablePrefab;
  Templates::Register(name, [id, built](GameObject& root) {
    auto* renderer = root.AddComponent<SpriteRenderer>();
    // If the prefab is gone or has no SpriteRenderer, no look is copied, but the rest of the
    // element is still built.
    if (const auto* source = built ? built->GetComponent<SpriteRenderer>() : nullptr) {
      renderer->sprite = source->sprite;
      renderer->color = source->color;
      renderer->sortingOrder = source->sortingOrder;
    }
    renderer->drawMode = SpriteDrawMode::Tiled;
    renderer->size = kStartSize;
    auto* zone = root.AddComponent<BoxCollider2D>();
    zone->SetIsTrigger(true);
    // The renderer's tiled size and the collider's size are separate settings, so both get the
    // same value to make the clickable area match the picture.
    zone->SetSize(kStartSize);
    auto* element = root.AddComponent<game::MapElement>();
    element->mapElementID = id;
    element->spriteRenderer = renderer;
    element->clickCollider = zone;
    element->lineRenderer = Line(root, kSelection);
    // All handles are created at the element's centre. A handle's handleIndex equals its slot in
    // resizeHandles; keep the two in step.
    for (int i = 0; i < game::MapElement::kHandles; ++i) {
      GameObject* handle = Handle("Handle " + std::to_string(i), root.transform(), {}, kSelection);
      auto* resize = handle->AddComponent<game::MapElementResizeHandle>();
      resize->mapElement = element;
      resize->handleIndex = i;
      element->resizeHandles[i] = handle->transform();
    }
  });
}

// A prop gets no outline or resize handles, and its sprite and size are not set here. It is marked
// by its elementType, which ElementTemplate leaves at the default.
void PropTemplate() {
  if (Templates::Has("Map Editor Prop")) return;
  Templates::Register("Map Editor Prop", [](GameObject& root) {
    auto* renderer = root.AddComponent<SpriteRenderer>();
    auto* zone = root.AddComponent<BoxCollider2D>();
    zone->SetIsTrigger(true);
    auto* element = root.AddComponent<game::MapElement>();
    element->elementType = game::ElementType::Prop;
    element->spriteRenderer = renderer;
    element->clickCollider = zone;
    element->prop = root.AddComponent<game::MapProp>();
  });
}

void BoxTemplate() {
  if (Templates::Has("Map Editor Box Collider")) return;
  Templates::Register("Map Editor Box Collider", [](GameObject& root) {
    auto* box = root.AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    LineRenderer* outline = Line(root, kCollider);
    // Corners are collected first and shared out in a second loop because each handle receives a
    // copy of the whole array. In a single loop, corner 0 would get a copy holding itself and
    // three empty entries.
    std::array<Ref<Transform>, 4> corners;
    std::array<game::BoxColliderEditorHandle*, 4> handles{};
    for (int i = 0; i < 4; ++i) {
      GameObject* handle = Handle("Corner " + std::to_string(i), root.transform(), {}, kCollider);
      handles[i] = handle->AddComponent<game::BoxColliderEditorHandle>();
      corners[i] = handle->transform();
    }
    for (int i = 0; i < 4; ++i) {
      handles[i]->colliderElement = box;
      handles[i]->lineRenderer = outline;
      handles[i]->handles = corners;
      handles[i]->handleIndex = i;
    }
  });
}

// The radius of 1 appears in the collider, the drawer and the x positions of the two edge handles.
// Change them together, or the starting shape, outline and handles disagree.
void CircleTemplate() {
  if (Templates::Has("Map Editor Circle Collider")) return;
  Templates::Register("Map Editor Circle Collider", [](GameObject& root) {
    auto* circle = root.AddComponent<CircleCollider2D>();
    circle->SetRadius(1);
    LineRenderer* outline = Line(root, kCollider);
    auto* drawer = root.AddComponent<game::DrawCollider>();
    drawer->radius = 1;
    drawer->LineDrawer = outline;
    GameObject* right = Handle("Radius Right", root.transform(), {1, 0, -2}, kCollider);
    GameObject* left = Handle("Radius Left", root.transform(), {-1, 0, -2}, kCollider);
    GameObject* middle = Handle("Move", root.transform(), {0, 0, -2}, kSelection);
    drawer->points = {right->transform(), left->transform()};
    // Each edge handle is given the opposite one, and the middle is given both. The flags are
    // opposites as well: the middle has move set and movePoints clear, an edge handle the reverse.
    auto setUp = [&](GameObject* go, bool move, std::vector<Ref<Transform>> others) {
      auto* point = go->AddComponent<game::PointMoving>();
      point->move = move;
      point->circle = circle;
      point->drawCircle = drawer;
      point->xPoints = std::move(others);
      point->movePoints = !move;
    };
    setUp(middle, true, {right->transform(), left->transform()});
    setUp(right, false, {left->transform()});
    setUp(left, false, {right->transform()});
  });
}

// The point and midpoint come first, each with its own check. The polygon's check returns from the
// whole function, so anything added below it would be skipped once the polygon is registered.
void PolygonTemplates() {
  if (!Templates::Has("Map Editor Polygon Point"))
    Templates::Register("Map Editor Polygon Point", [](GameObject& root) {
      auto* renderer = root.AddComponent<SpriteRenderer>();
      renderer->sprite = EditorHandleSprite();
      renderer->color = kCollider;
      renderer->sortingOrder = kHandleOrder;
      auto* zone = root.AddComponent<CircleCollider2D>();
      zone->SetRadius(kHandleRadius);
      zone->SetIsTrigger(true);
      root.AddComponent<game::PolygonHandle>();
    });
  if (!Templates::Has("Map Editor Polygon Midpoint"))
    Templates::Register("Map Editor Polygon Midpoint", [](GameObject& root) {
      // A midpoint is only a picture: unlike a point, it has no collider and no PolygonHandle.
      root.transform()->SetLocalScale({0.6f, 0.6f, 1});
      auto* renderer = root.AddComponent<SpriteRenderer>();
      renderer->sprite = EditorHandleSprite();
      renderer->color = {1, 1, 1, 0.6f};
      renderer->sortingOrder = kHandleOrder;
    });
  if (Templates::Has("Map Editor Polygon Collider")) return;
  Templates::Register("Map Editor Polygon Collider", [](GameObject& root) {
    auto* polygon = root.AddComponent<PolygonCollider2D>();
    auto* editor = root.AddComponent<game::PolygonColliderEditor>();
    editor->polygonCollider = polygon;
    editor->lineRenderer = Line(root, kCollider);
    editor->pointHandleTemplate = Templates::Get("Map Editor Polygon Point");
    editor->indicatorTemplate = Templates::Get("Map Editor Polygon Midpoint");
    // The corners run round the square, from lower left up, across and down, so the outline does
    // not cross itself. The order also sets the point indices 0 to 3.
    const Vec3 corners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    for (int i = 0; i < 4; ++i) {
      GameObject* point = Instantiate(editor->pointHandleTemplate.get(), root.transform(), false);
      point->name = "Point " + std::to_string(i);
      point->transform()->SetLocalPosition(corners[i]);
      auto* handle = point->GetComponent<game::PolygonHandle>();
      handle->polygonEditor = editor;
      handle->polygonCollider = polygon;
      handle->pointIndex = i;
      editor->handles.push_back(point->transform());
    }
  });
}

// The item editor's older box: its outline drawer draws it, four handles each pull one side
// along one axis (the opposite side follows when let go) and the middle one moves it.
void LegacyBoxTemplate() {
  if (Templates::Has("Item Editor Legacy Box Collider")) return;
  Templates::Register("Item Editor Legacy Box Collider", [](GameObject& root) {
    auto* box = root.AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    LineRenderer* outline = Line(root, kCollider);
    outline->loop = true;
    auto* drawer = root.AddComponent<game::DrawCollider>();
    drawer->box = true;
    drawer->circle = false;
    drawer->boxCol = box;
    drawer->LineDrawer = outline;
    // `opposite` is an index into the sides array, so reordering the rows means renumbering it
    // too.
    struct Side {
      const char* name;
      Vec3 at;
      bool yAxis;
      int opposite;
    };
    // In the order the drawer places them: right, left, bottom, top.
    const Side sides[4] = {{"Right", {0.5f, 0, -1}, false, 1},
                           {"Left", {-0.5f, 0, -1}, false, 0},
                           {"Bottom", {0, -0.5f, -1}, true, 3},
                           {"Top", {0, 0.5f, -1}, true, 2}};
    // All five handles exist before any is wired, because each BoxEditor gets the full list as its
    // points. The sides take indices 0 to 3 and the move handle 4, which is what the i < 4 test
    // below separates.
    std::vector<Ref<GameObject>> handles;
    for (const Side& side : sides) handles.push_back(Handle(side.name, root.transform(), side.at, kCollider));
    handles.push_back(Handle("Move", root.transform(), {0, 0, -2}, kSelection));
    for (size_t i = 0; i < handles.size(); ++i) {
      auto* editor = handles[i]->AddComponent<game::BoxEditor>();
      editor->box = box;
      editor->drawCollider = drawer;
      editor->points = handles;
      // movePoints runs parallel to points, one flag per handle. For Right (i = 0) opposite is 1,
      // so the flags become false, true, false, false, false and only Left is marked; the move
      // handle leaves them all false.
      editor->movePoints.assign(handles.size(), false);
      if (i < 4) {
        editor->yAxis = sides[i].yAxis;
        editor->movePoints[static_cast<size_t>(sides[i].opposite)] = true;
        drawer->points.push_back(handles[i]->transform());
      } else {
        editor->move = true;
      }
    }
  });
}

// The item editor's older polygon: always four points, one under each corner button.
void LegacyPolygonTemplate() {
  if (Templates::Has("Item Editor Legacy Polygon Collider")) return;
  Templates::Register("Item Editor Legacy Polygon Collider", [](GameObject& root) {
    auto* polygon = root.AddComponent<PolygonCollider2D>();
    auto* editor = root.AddComponent<game::PolygonEditor>();
    editor->polygonCollider = polygon;
    editor->lr = Line(root, kCollider);
    editor->lr->loop = true;
    const Vec3 corners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    for (size_t i = 0; i < 4; ++i) {
      GameObject* button = Handle("Corner " + std::to_string(i), root.transform(), corners[i], kCollider);
      button->AddComponent<game::PointMoving>()->move = true;
      // The slot number matches the corner number; buttons is filled by index, not appended to.
      editor->buttons[i] = button->transform();
    }
  });
}

}  // namespace

// The gizmo is switched off while its arrows are added, so that its components wake only once the
// children and their links are in place. The manager is returned for callers that keep it, as the
// item editor does.
game::MoveToolManager* AddMoveGizmo() {
  GameObject* gizmo = GameObject::Create("Move Gizmo");
  gizmo->SetActive(false);
  auto* manager = gizmo->AddComponent<game::MoveToolManager>();
  struct Axis {
    const char* name;
    int axis;
    Color tint;
    Vec3 at;
    float angle;
  };
  // The arrow picture is used unturned for Y, so it points up; -90 degrees about z turns it to the
  // right for X. Each arrow sits 0.9 from the centre along its own axis, leaving the middle to the
  // two-axis handle.
  const Axis axes[] = {{"X Arrow", game::MoveToolPoint::kX, {0.95f, 0.3f, 0.3f, 1}, {0.9f, 0, -1}, -90},
                       {"Y Arrow", game::MoveToolPoint::kY, {0.3f, 0.9f, 0.4f, 1}, {0, 0.9f, -1}, 0},
                       {"Both", game::MoveToolPoint::kBoth, {0.95f, 0.9f, 0.3f, 1}, {0, 0, -1}, 0}};
  for (const Axis& a : axes) {
    GameObject* point = GameObject::Create(a.name, gizmo->transform());
    point->transform()->SetLocalPosition(a.at);
    point->transform()->SetLocalEulerAngles({0, 0, a.angle});
    auto* renderer = point->AddComponent<SpriteRenderer>();
    renderer->sprite = a.axis == game::MoveToolPoint::kBoth ? EditorHandleSprite() : EditorArrowSprite();
    renderer->color = a.tint;
    renderer->sortingOrder = kHandleOrder + 1;
    auto* zone = point->AddComponent<BoxCollider2D>();
    zone->SetIsTrigger(true);
    // The zone turns with its point, so 1.5 is the length along the arrow for X as well as Y, and
    // one size fits both.
    zone->SetSize(a.axis == game::MoveToolPoint::kBoth ? Vec2{0.5f, 0.5f} : Vec2{0.5f, 1.5f});
    auto* handle = point->AddComponent<game::MoveToolPoint>();
    handle->axis = a.axis;
    handle->mainManager = manager;
  }
  gizmo->SetActive(true);  // it hides itself once awake
  return manager;
}

// Registers the templates first, then fetches them by name. Both editors call this; a repeated
// call only repeats the lookups, because the registrations are guarded by Has.
void RegisterColliderTemplates(game::ItemEditorCollidersManager& colliders) {
  BoxTemplate();
  CircleTemplate();
  PolygonTemplates();
  colliders.boxColliderTemplate = Templates::Get("Map Editor Box Collider");
  colliders.circleColliderTemplate = Templates::Get("Map Editor Circle Collider");
  colliders.polygonColliderTemplate = Templates::Get("Map Editor Polygon Collider");
}

// Kept apart from the current collider shapes because only the item editor's setup calls it;
// BuildMapEditorWorld leaves these two fields alone.
void RegisterLegacyColliderTemplates(game::ItemEditorCollidersManager& colliders) {
  LegacyBoxTemplate();
  LegacyPolygonTemplate();
  colliders.legacyBoxColliderTemplate = Templates::Get("Item Editor Legacy Box Collider");
  colliders.legacyPolygonColliderTemplate = Templates::Get("Item Editor Legacy Polygon Collider");
}

namespace {

// A caption standing in the world, its bottom middle at its place.
Transform* WorldLabel(const std::string& text, Transform* parent) {
  constexpr float kUnitsPerWorld = 16.0f;
  GameObject* label = GameObject::Create(text, parent);
  auto* rt = label->AddComponent<RectTransform>();
  rt->SetSizeDelta({400, 40});
  rt->SetPivot({0.5f, 0});
  auto* canvas = label->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->sortingOrder = kHandleOrder;
  widgets::Caption(label, text, 28)->color = kFrame;
  // One canvas unit becomes 1/16 = 0.0625 world units, so the 400 by 40 box measures 25 by 2.5 in
  // the world.
  float s = 1.0f / kUnitsPerWorld;
  label->transform()->SetLocalScale({s, s, s});
  return label->transform();
}

Transform* AddCameraFrame() {
  GameObject* frame = GameObject::Create("Camera Frame");
  // The frame stays inactive until its lines, labels and offsets are set, so that CameraVisualizer
  // does not wake with them unset. The SetActive(true) below therefore has to come last.
  frame->SetActive(false);
  auto* visualiser = frame->AddComponent<game::CameraVisualizer>();
  GameObject* start = GameObject::Create("Start View", frame->transform());
  visualiser->currentZoomLineRenderer = Line(*start, kFrame, 0.15f);
  GameObject* largest = GameObject::Create("Largest View", frame->transform());
  visualiser->maxZoomLineRenderer = Line(*largest, kLargestFrame, 0.15f);
  // The largest view's outline hangs free at the frame's own place, so it needs no shift.
  visualiser->maxZoomOffsetX = 0;
  visualiser->maxZoomOffsetY = 0;
  visualiser->startZoomLabel = WorldLabel("Start view", frame->transform());
  visualiser->maxZoomLabel = WorldLabel("Largest view", frame->transform());
  frame->SetActive(true);
  return frame->transform();
}

// What every picture of the contraption preview is made from.
GameObject* PreviewPicture() {
  if (!Templates::Has("Map Editor Preview Picture"))
    Templates::Register("Map Editor Preview Picture", [](GameObject& root) { root.AddComponent<SpriteRenderer>(); });
  return Templates::Get("Map Editor Preview Picture");
}

Camera* AddThumbnailCamera() {
  GameObject* lens = GameObject::Create("Thumbnail Camera");
  auto* camera = lens->AddComponent<Camera>();
  // A mask with the single bit 9 set (512), so the camera sees that layer and no other.
  camera->cullingMask = 1 << kThumbnailLayer;
  // Switched off so that it does not draw each frame alongside the main camera.
  camera->SetEnabled(false);
  return camera;
}
}  // namespace

// Changes `kinds` as well as the editor: each kind's editablePrefab is replaced by the map
// editor's own template, and an empty icon is filled in. The list passed by the scene is the one
// CustomMapLoader holds, so the loader sees these changes too.
void BuildMapEditorWorld(game::MapEditor& editor, game::MapElementsDataBase& kinds) {
  // The position in the list becomes mapElementID, in step with the way a map element's type
  // indexes the kinds: Ground is 0, Wall 1, Water 2 and Background 3. The order therefore has to
  // stay fixed.
  for (size_t i = 0; i < kinds.elements.size(); ++i) {
    std::string name = "Map Editor Element " + kinds.elements[i].label;
    game::MapElements& kind = kinds.elements[i];
    ElementTemplate(name, static_cast<int>(i), kind);
    kind.editablePrefab = Templates::Get(name);
    // The spawn button shows the picture a new element of the kind starts with.
    if (!kind.icon && kind.spawnablePrefab)
      if (auto* source = kind.spawnablePrefab->GetComponent<SpriteRenderer>()) kind.icon = source->sprite;
  }
  PropTemplate();
  // The colliders manager, props manager and preview spawner are each tested before use, so a
  // scene without one still gets the rest.
  if (game::ItemEditorCollidersManager* colliders = editor.collidersManager.get()) RegisterColliderTemplates(*colliders);
  if (game::MapEditorPropsManager* props = game::MapEditorPropsManager::Instance)
    props->propTemplate = Templates::Get("Map Editor Prop");
  AddMoveGizmo();
  editor.cameraVisualizer = AddCameraFrame();
  GameObject* border = GameObject::Create("Map Border");
  editor.borderLineRenderer = Line(*border, {1, 1, 1, 0.8f}, 0.25f);
  editor.screenshotCamera = AddThumbnailCamera();
  if (editor.previewSpawner) editor.previewSpawner->spritePrefab = PreviewPicture();
}

}  // namespace content
