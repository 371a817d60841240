#include "content/scenes/SandboxSpawning.h"

#include "content/sprites/BackdropSprite.h"
#include "content/sprites/Painter.h"
#include "content/ui/InventoryScreen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ContraptionLoader.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/InfiniteTiledBackground.h"

using namespace engine;

namespace content {

namespace {
// The view stays over the floor (60 units wide, its top at y = 0) and a little below it.
constexpr Vec2 kMovementMin{-30.0f, -2.0f};
constexpr Vec2 kMovementMax{30.0f, 25.0f};
constexpr float kZoomMin = 1.5f;
constexpr float kZoomMax = 14.0f;
constexpr float kBackdropWidth = 160.0f;  // widened to the view once the game runs
constexpr int kBackdropOrder = -100;
// The picture layer: saved objects stand on it while their icon is taken.
constexpr int kScreenshotLayer = 31;
// Behind a shared contraption's picture: the sandbox's hills and sky, grown far beyond
// any contraption the picture frames.
constexpr const char* kPictureBackdrop = "Contraption Picture Backdrop";
constexpr float kPictureBackdropScale = 12.0f;


// The tile a dragged contraption's preview is laid with over the space the contraption
// will take: a pale cell with a darker rim, so the tiling reads as a grid.
std::shared_ptr<Sprite> ContraptionPreviewTile() {
  constexpr int kPixels = 16;
  auto painter = Painter::Create(kPixels, kPixels);
  if (!painter) return nullptr;
  painter->Paint([](int x, int y) -> Color {
    bool rim = x == 0 || y == 0 || x == kPixels - 1 || y == kPixels - 1;
    return rim ? Color{0.75f, 0.75f, 0.75f, 1} : Color::white();
  });
  return painter->ToSprite(kPixels * 2.0f);
}

void AddBackdrop() {
  GameObject* backdrop = GameObject::Create("Backdrop");
  backdrop->transform()->SetPosition({0, -0.5f, 20});
  auto* renderer = backdrop->AddComponent<SpriteRenderer>();
  renderer->sprite = BackdropSprite();
  renderer->drawMode = SpriteDrawMode::Tiled;
  renderer->size = {kBackdropWidth, 4};
  renderer->sortingOrder = kBackdropOrder;
  // The hills follow the view at a third of its pace, so they read as far away.
  auto* parallax = backdrop->AddComponent<game::InfiniteTiledBackground>();
  parallax->strengthX = parallax->strengthY = 1.0f / 3;
}

void AddContraptionSaving() {
  GameObject* contraptions = GameObject::Create("Contraptions");
  auto* manager = contraptions->AddComponent<game::ContraptionManager>();
  manager->contraptionLoader = contraptions->AddComponent<game::ContraptionLoader>();
  contraptions->AddComponent<game::AutosaveManager>();
  contraptions->AddComponent<game::AutosaveLoader>();
  Layers::SetName(kScreenshotLayer, "Screenshot");
  GameObject* lens = GameObject::Create("Screenshot Camera");
  lens->transform()->SetPosition({0, 0, -20});
  auto* camera = lens->AddComponent<Camera>();
  camera->cullingMask = 1 << kScreenshotLayer;
  camera->backgroundColor = Color::clear();
  lens->SetActive(false);
  manager->screenshotCamera = camera;
  manager->screenshotLayer = kScreenshotLayer;
  if (!Templates::Has(kPictureBackdrop)) {
    Templates::Register(kPictureBackdrop, [](GameObject& root) {
      root.transform()->SetLocalScale({kPictureBackdropScale, kPictureBackdropScale, 1});
      auto* renderer = root.AddComponent<SpriteRenderer>();
      renderer->sprite = BackdropSprite();
      renderer->sortingOrder = kBackdropOrder;
    });
  }
  manager->previewBackgroundPrefab = Templates::Get(kPictureBackdrop);
  manager->previewSprite = ContraptionPreviewTile();
  manager->previewColor = {0.45f, 0.95f, 0.55f, 1};
}
}  // namespace

void LimitSandboxCamera(Vec2 movementMin, Vec2 movementMax, float zoomMin, float zoomMax) {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  if (!camera) return;
  auto* movement = camera->GetComponent<game::CameraMovement>();
  if (!movement) movement = camera->AddComponent<game::CameraMovement>();
  movement->movementMinBounds = movementMin;
  movement->movementMaxBounds = movementMax;
  movement->zoomMinOrtho = zoomMin;
  movement->zoomMaxOrtho = zoomMax;
}

void AddSpawningServices() {
  AddContraptionSaving();
  BuildInventoryScreen(game::ItemCatalogue::Items());
}

void AddSandboxSpawning() {
  AddContraptionSaving();
  LimitSandboxCamera(kMovementMin, kMovementMax, kZoomMin, kZoomMax);
  AddBackdrop();
  BuildInventoryScreen(game::ItemCatalogue::Items());
}

}  // namespace content
