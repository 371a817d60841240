/*
 * Removes a saved contraption from disk, page, cache and search, and shares its file with a
 * freshly rendered picture. Deletion runs in two steps: the dialogue's yes button leads to the
 * real removal, which goes through the loader when there is one. Sharing respawns the contraption
 * with time stopped, photographs it through the contraption manager's camera, then removes the
 * copy and restores camera and time scale. Both paths read the path and data that the loader put
 * into the cell.
 */
#include "game/scene/ContraptionCell.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/input/ScreenInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DialogueManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/ContraptionLoader.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/InventorySearch.h"
#include "game/scene/ModDatabase.h"
#include "game/scene/SpawnManager.h"

namespace game {

void ContraptionCell::Awake() {
  // The handlers hold a checked handle, since a press can arrive after the cell is gone.
  engine::Ref<ContraptionCell> self = this;
  if (deleteButton) deleteButton->onClick += [self] {
    if (self) self->DeleteConfirmation();
  };
  if (shareButton) shareButton->onClick += [self] {
    if (self) self->ShareContraption();
  };
}

void ContraptionCell::Reflect(engine::ComponentType& t) {
  t.Op("DeleteConfirmation", &ContraptionCell::DeleteConfirmation);
  t.Op("DeleteContraption", &ContraptionCell::DeleteContraption);
  t.Op("ShareContraption", &ContraptionCell::ShareContraption);
}

void ContraptionCell::DeleteConfirmation() {
  // Without a dialogue nobody can confirm, so nothing is deleted.
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) return;
  engine::Ref<ContraptionCell> self(this);
  dialogue->ConfigureButtons(
      [self] {
        if (self) self->DeleteContraption();
      },
      {});
  dialogue->ShowDialogue(DialogueType::Information, "Are you sure you want to delete " + Name() + "?", true, true,
                         "Yes", "No", "");
}

namespace {

// Only files of the saves folder are ever deleted through a cell, whatever path a cell
// was given.
bool IsInSavesFolder(const std::string& path) {
  // Only the file name is looked up in the saves folder, then both full paths are compared with
  // ".." and symbolic links resolved. "saves/../other/car" becomes "saves/car" on one side and
  // "other/car" on the other, so it is refused; a file in a subfolder is refused too.
  std::string file = std::filesystem::path(path).filename().string();
  auto inside = engine::Paths::ResolveInside(ContraptionSaving::path(), file);
  if (!inside) return false;
  std::error_code ec;
  return std::filesystem::weakly_canonical(*inside, ec) == std::filesystem::weakly_canonical(path, ec);
}

}  // namespace

void ContraptionCell::DeleteContraption() {
  // A missing file is no obstacle: the cell, cache entry and search entry still have to go.
  if (engine::Files::IsFile(contraptionPath)) {
    if (!IsInSavesFolder(contraptionPath)) {
      engine::Log::Warning("ContraptionCell: '" + contraptionPath + "' is outside the saves folder and stays");
    } else if (engine::Status deleted = engine::Files::Delete(contraptionPath); !deleted) {
      engine::Log::Warning("ContraptionCell: " + deleted.error());
    }
  }
  // Copied first, because the steps below destroy the object that holds currentData, and the
  // search needs the name afterwards.
  std::string name = currentData.name;
  if (ContraptionLoader* loader = ContraptionLoader::Instance) {
    loader->RemoveContraption(currentData);
  } else {
    // The loader clears the cache and destroys the cell itself; without one both are done here.
    if (ModDatabase::Instance) ModDatabase::Instance->RemoveContraption(name);
    Destroy(gameObject());
  }
  if (InventorySearch* search = InventorySearch::Instance) search->RemoveSearchedCell(name);
}

namespace {

engine::Bounds PictureLayerBounds(const std::vector<engine::Ref<PhysicalBehaviour>>& spawned, int layer) {
  engine::Bounds box;
  for (const engine::Ref<PhysicalBehaviour>& ref : spawned) {
    PhysicalBehaviour* body = ref.get();
    if (!body) continue;
    engine::GameObject* object = body->gameObject();
    // Hidden parts change layer as well, but only shown ones with a renderer count towards the
    // box.
    object->SetLayer(layer);
    engine::Transform* parent = object->transform()->parent();
    bool shown = object->activeSelf() && (!parent || parent->gameObject()->activeInHierarchy());
    auto* renderer = object->GetComponent<engine::SpriteRenderer>();
    if (!shown || !renderer) continue;
    engine::Vec3 size = box.size();
    // A box without size means nothing was measured yet. The first part replaces it, as growing it
    // would pull the world origin into the picture.
    if (size.x == 0 && size.y == 0 && size.z == 0) box = renderer->bounds();
    else box.Encapsulate(renderer->bounds());
  }
  return box;
}

}  // namespace

void ContraptionCell::ShareContraption() {
  SpawnManager* spawner = SpawnManager::Instance;
  ContraptionManager* writer = ContraptionManager::Instance;
  // Leaves before time is stopped, so the time scale is changed only on the path that restores it
  // at the end.
  if (!spawner || !writer) return;
  float timeScale = engine::Time::timeScale();
  // Stopped time keeps the rebuilt parts from moving before the picture is taken.
  engine::Time::SetTimeScale(0);
  spawner->SelectContraption(currentData);
  std::vector<PhysicalBehaviour*> rebuilt;
  spawner->SpawnContraption(rebuilt);
  // Parts hang under their main object, so removing a main object removes them too: every
  // entry is held by a checked handle and read only while it lives.
  std::vector<engine::Ref<PhysicalBehaviour>> spawned(rebuilt.begin(), rebuilt.end());
  rebuilt.clear();

  engine::Bounds box = PictureLayerBounds(spawned, writer->screenshotLayer);
  engine::Vec2 centre{box.center.x, box.center.y};
  engine::Camera* camera = writer->screenshotCamera.get();
  std::shared_ptr<engine::RenderTexture> oldTarget = camera ? camera->targetTexture : nullptr;
  if (camera) {
    // The orthographic size is half the visible height: a 4 by 2 box gives (4 + 1.5) * 0.5 = 2.75.
    camera->orthographicSize = (std::max(box.size().x, box.size().y) + kPictureMargin) * 0.5f;
    // A square target as wide as the longer screen side fits the contraption whichever way it
    // extends.
    int side = std::max(engine::ScreenInfo::width(), engine::ScreenInfo::height());
    camera->targetTexture = std::make_shared<engine::RenderTexture>(side, side, 24);
  }
  engine::GameObject* background = nullptr;
  SetPreviewBackground(centre, background);
  std::vector<uint8_t> bytes;
  engine::Status made = writer->MakePreview(centre, bytes, false);
  if (camera) camera->targetTexture = oldTarget;

  std::string picture = (std::filesystem::path(engine::Paths::temporaryCachePath()) / kSharedPictureName).string();
  // If the preview failed, its error is carried on and no picture is written; the contraption file
  // is then shared alone.
  engine::Status written = made ? engine::Files::WriteBytes(picture, bytes) : made;
  if (!written) engine::Log::Warning("ContraptionCell: the picture was not made: " + written.error());
  std::vector<std::string> files{contraptionPath};
  if (written) files.push_back(picture);
  // The picture must outlive this method, so the share sheet's callback deletes it. It captures
  // the path alone and does not depend on the cell.
  engine::Platform::ShareSheet().Share({files, "", currentData.name}, [picture](bool, const std::string&) {
    if (engine::Files::Exists(picture)) engine::Files::Delete(picture);
  });

  for (const engine::Ref<PhysicalBehaviour>& ref : spawned)
    if (PhysicalBehaviour* body = ref.get()) DestroyImmediate(body->gameObject());
  if (background) DestroyImmediate(background);
  engine::Time::SetTimeScale(timeScale);
}

void ContraptionCell::SetPreviewBackground(engine::Vec2 position, engine::GameObject*& spawnedBackground) {
  // Stays null without a manager or prefab, which the caller tests before destroying it.
  spawnedBackground = nullptr;
  ContraptionManager* writer = ContraptionManager::Instance;
  if (!writer || !writer->previewBackgroundPrefab) return;
  spawnedBackground = engine::Instantiate(writer->previewBackgroundPrefab.get(), engine::Vec3{position.x, position.y, 0},
                                          engine::Quaternion::identity());
  // On the picture layer, like the parts it stands behind.
  spawnedBackground->SetLayer(writer->screenshotLayer);
}

}  // namespace game
