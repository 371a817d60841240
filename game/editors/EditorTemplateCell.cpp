/*
 * Carries out the actions of one mod entry: editing, selection, deletion and sharing. BindControls
 * connects the controls to them, and the work is passed to singletons that may be absent, in which
 * case that step is skipped. Deletion ends in DeleteModKeeping, which either shrinks the pack
 * record shared between entries or removes the whole file, keeping inventory, cache and disk in
 * step. Sharing is a coroutine that spawns the mod before a preview camera, photographs it, passes
 * the mod file and the picture to the share sheet and then cleans up.
 */
#include "game/editors/EditorTemplateCell.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/input/ScreenInfo.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ModularObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/DialogueManager.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/ModSelectionManager.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"
#include "game/scene/SpawnManager.h"

namespace game {

namespace {
// Equality is judged on the JSON form, so two records match when everything they would write is
// the same; a pack member is found by its content, not by an index or an id.
bool SameRecord(const ModItemData& a, const ModItemData& b) {
  return engine::Records::ToJsonValue(a) == engine::Records::ToJsonValue(b);
}
}  // namespace

void EditorTemplateCell::Reflect(engine::ComponentType& t) {
  t.Op("Edit", &EditorTemplateCell::Edit);
  t.Op("DeleteModConfirmation", &EditorTemplateCell::DeleteModConfirmation);
  t.Op("HandleSelection", &EditorTemplateCell::HandleSelection);
  t.Op("Share", &EditorTemplateCell::Share);
}

void EditorTemplateCell::BindControls() {
  // The handlers hold a Ref instead of a bare `this` and test it on each call, because a control
  // may fire after the entry is gone.
  engine::Ref<EditorTemplateCell> self = this;
  auto bind = [&self](const engine::Ref<engine::Button>& button, void (EditorTemplateCell::*action)()) {
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Add([self, action] {
      if (self) (self.get()->*action)();
    });
  };
  bind(buttonBehaviour, &EditorTemplateCell::Edit);
  bind(shareButton, &EditorTemplateCell::Share);
  bind(deleteButton, &EditorTemplateCell::DeleteModConfirmation);
  if (selectionToggle) {
    selectionToggle->onValueChanged.Clear();
    // Set while no listener is attached and without notification, so a fresh entry starts
    // unselected and does not report that to the selection manager.
    selectionToggle->SetIsOnWithoutNotify(false);
    selectionToggle->onValueChanged.Add([self](bool on) {
      if (self) self->HandleSelection(on);
    });
  }
}

void EditorTemplateCell::Edit() {
  if (ItemEditor* editor = ItemEditor::Instance) editor->EditItem(modData, nullptr, isPack, packData);
}

void EditorTemplateCell::DeleteModConfirmation() {
  DialogueManager* box = DialogueManager::Instance;
  if (!box) return;
  std::string text = isPack ? "Are you sure you want to remove this mod from the pack \"" +
                                  (packData ? packData->name : std::string()) + "\"? This action cannot be undone."
                            : "Are you sure you want to delete this modification?";
  engine::Ref<EditorTemplateCell> self = this;
  box->ConfigureButtons(
      [self] {
        if (self) self->DeleteMod();
      },
      {});
  box->ShowDialogue(DialogueType::Information, text, true, true, "Yes", "No", "");
}

void EditorTemplateCell::HandleSelection(bool value) {
  if (ModSelectionManager* selection = ModSelectionManager::Instance) selection->SelectMod(value, this);
}

// A pack member first tries to leave its pack. The file is removed only for a standalone mod or
// when the last member has left; in every branch the entry's own object is destroyed.
void EditorTemplateCell::DeleteModKeeping(const std::string& keepPath) {
  if (isPack) {
    // Without packData the reference needs something to bind to, but `listed` is then false and
    // the list is not used.
    auto& members = packData ? packData->combinedMods : modData.combinedMods;
    bool listed = packData && std::any_of(members.begin(), members.end(),
                                          [&](const ModItemData& m) { return SameRecord(m, modData); });
    // The shared record no longer holds this member, so there is nothing left to remove from the
    // pack and only the entry goes.
    if (!listed) {
      Destroy(gameObject());
      return;
    }
    if (LeavePack(keepPath)) {
      Destroy(gameObject());
      return;
    }
    // Reached only when the pack has lost its last member, so the dividers pinned to it have
    // nothing left to separate.
    for (auto& divider : pinnedDividers)
      if (divider) Destroy(divider.get());
  }
  DeleteStandalone(keepPath);
  Destroy(gameObject());
}

// Needs packData to be set and to contain modData, which DeleteModKeeping checks first: erasing at
// end() would be undefined. Only the first matching record is erased, so of two identical members
// one stays.
bool EditorTemplateCell::LeavePack(const std::string& keepPath) {
  auto& members = packData->combinedMods;
  members.erase(std::find_if(members.begin(), members.end(),
                             [&](const ModItemData& m) { return SameRecord(m, modData); }));
  if (Inventory* inventory = Inventory::Instance) inventory->RemoveModItem(modPath, modData);
  // An empty pack is not written back; false tells the caller to delete its file.
  if (members.empty()) return false;
  if (ModDatabase* cache = ModDatabase::Instance) cache->UpdatePreloadedFile(*packData, modPath);
  // The cache is updated even for the kept path; only the write to disk is skipped.
  if (modPath != keepPath)
    if (auto written = ItemSaving::WriteItem(*packData, modPath); !written)
      engine::Log::Error("Failed to write the mod pack " + modPath + ": " + written.error());
  return true;
}

void EditorTemplateCell::DeleteStandalone(const std::string& keepPath) {
  if (Inventory* inventory = Inventory::Instance) inventory->RemoveModItem(modPath);
  if (ModDatabase* cache = ModDatabase::Instance) cache->RemovePreloadedFile(modPath);
  // Inventory and cache have already dropped the old entry here, while the file at the kept path
  // stays on disk.
  if (modPath == keepPath) return;
  if (auto deleted = engine::Files::Delete(modPath); !deleted) engine::Log::Error(deleted.error());
}

void EditorTemplateCell::Share() { StartCoroutine(ShareRoutine()); }

void EditorTemplateCell::SetPreviewBackground(engine::Transform* background, float size, float aspect) {
  if (background) background->SetLocalScale({2.0f * size * aspect, 2.0f * size, 1.0f});
}

namespace {

// The sprite renderers of a spawned mod: its physical object's and every part's.
std::vector<engine::SpriteRenderer*> ModRenderers(engine::GameObject* object) {
  // The main object's renderer comes first when it has one; the main object is then skipped among
  // the parts so that it is not listed twice.
  std::vector<engine::SpriteRenderer*> renderers;
  PhysicalBehaviour* main = ItemEditor::MainPhysicalObjectOf(object);
  if (!main) return renderers;
  if (auto* own = main->GetComponent<engine::SpriteRenderer>()) renderers.push_back(own);
  if (auto* modular = main->GetComponent<ModularObject>())
    for (auto& part : modular->parts)
      if (part && part.get() != main)
        if (auto* renderer = part->GetComponent<engine::SpriteRenderer>()) renderers.push_back(renderer);
  return renderers;
}

// Renders the camera once into a square target and writes the picture as a PNG.
engine::Status Photograph(engine::Camera* camera, int side, const std::string& file) {
  if (!engine::GraphicsDevice::Get()) return engine::Status::Fail("no graphics device");
  auto target = std::make_shared<engine::RenderTexture>(side, side, 24);
  camera->targetTexture = target;
  camera->Render();
  // The pixels are copied into a texture of their own, so the picture can still be encoded after
  // the render target is released.
  auto picture = engine::Texture2D::Create(side, side, engine::TextureFormat::RGBA32, false);
  engine::Status status = picture ? (*picture)->ReadPixels(target.get(), {0, 0, side, side}, 0, 0)
                                  : engine::Status::Fail(picture.error());
  // Detached on success and failure alike, before the status is looked at, so the camera does not
  // keep a released target.
  camera->targetTexture = nullptr;
  target->Release();
  if (!status) return status;
  auto png = (*picture)->EncodeToPNG();
  if (!png) return engine::Status::Fail(png.error());
  return engine::Files::WriteBytes(file, *png);
}

}  // namespace

// Everything from the spawn to switching the camera off again runs without a wait in between, so
// the spawned copy is destroyed before the coroutine next gives up control.
engine::Routine EditorTemplateCell::ShareRoutine() {
  co_await engine::wait::EndOfFrame();
  ItemEditor* editor = ItemEditor::Instance;
  SpawnManager* spawner = SpawnManager::Instance;
  engine::Camera* camera = editor ? editor->previewScreenshotCamera.get() : nullptr;
  if (!spawner || !camera) co_return;
  engine::GameObject* object = nullptr;
  if (engine::Status spawned = spawner->SpawnMod(modData, modData.name, object); !spawned || !object) {
    engine::Log::Error("Failed to share the mod " + modData.name + ": " + spawned.error());
    co_return;
  }
  engine::Vec3 at = camera->transform()->position();
  object->transform()->SetPosition({at.x, at.y, 0});
  auto renderers = ModRenderers(object);
  // With no renderers the frame falls back to a box around the camera's position, so the size
  // below is still defined.
  engine::Bounds united = renderers.empty() ? engine::Bounds{{at.x, at.y, 0}, {1, 1, 0}} : renderers.front()->bounds();
  for (engine::SpriteRenderer* renderer : renderers) united.Encapsulate(renderer->bounds());
  // The orthographic size is half the view height. Bounds of 3 by 1 give (3 + 1.5) * 0.5 = 2.25, a
  // view 4.5 units wide and high that leaves 0.75 on each side of the longer dimension.
  float size = (std::max(united.size().x, united.size().y) + 1.5f) * 0.5f;
  camera->orthographicSize = size;
  camera->transform()->SetPosition({united.center.x, united.center.y, at.z});
  int side = std::max(engine::ScreenInfo::width(), engine::ScreenInfo::height());
  engine::GameObject* backdrop = editor->previewScreenshotBackground.get();
  if (backdrop) {
    // Aspect 1 matches the square render target: size 2.25 makes the backdrop 4.5 by 4.5, exactly
    // the camera's view.
    SetPreviewBackground(backdrop->transform(), size, 1.0f);
    backdrop->transform()->SetPosition({united.center.x, united.center.y, backdrop->transform()->position().z});
    backdrop->SetActive(true);
  }
  camera->gameObject()->SetActive(true);
  std::string screenshot = engine::Paths::temporaryCachePath() + "/" + kScreenshotName;
  engine::Status shot = Photograph(camera, side, screenshot);
  if (!shot) engine::Log::Warning("The shared mod goes without a picture: " + shot.error());
  Destroy(object);
  if (backdrop) backdrop->SetActive(false);
  camera->gameObject()->SetActive(false);
  engine::ShareRequest request;
  request.files = {modPath};
  // A failed photograph does not stop the sharing; the mod file then goes alone.
  if (shot) request.files.push_back(screenshot);
  request.text = modData.name;
  engine::Platform::ShareSheet().Share(request, nullptr);
  // The picture has to outlive the Share call, so its deletion waits one second of real time.
  co_await engine::wait::SecondsRealtime(1.0);
  if (engine::Files::Exists(screenshot)) (void)engine::Files::Delete(screenshot);
}

}  // namespace game
