/*
 * Writes the running scene to timestamped files and prunes the oldest. Saves are triggered by a
 * repeating timer, by the application pausing and by leaving, and all of them go through Save. It
 * gathers the objects through the shared selection and the contraption writer, adds the camera
 * view and a thumbnail, writes the file and only then deletes surplus ones. Awake must run first,
 * since it sets the folder and the editor flag that Save reads.
 */
#include "game/scene/AutosaveManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/FileLimits.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/CustomMapScene.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/SelectingManager.h"

namespace game {

void AutosaveManager::Awake() {
  if (instance_ && instance_ != this) {
    // A second manager removes itself before it touches the shared pointers or the folder.
    engine::Object::Destroy(gameObject());
    return;
  }
  instance_ = this;
  service = this;
  autosaveFolderPath = engine::Paths::persistentDataPath() + "/" + AutosaveFolderName;
  if (engine::Status made = engine::Files::CreateDirectory(autosaveFolderPath); !made)
    engine::Log::Warning("[AutosaveManager] " + made.error());
  isEditorScene = engine::SceneManager::GetActiveScene().name == kEditorSceneName;
}

void AutosaveManager::Start() {
  if (autosaveIcon) autosaveIcon->gameObject()->SetActive(false);
  if (AutosaveEnabled) StartAutosave();
}

void AutosaveManager::OnDestroy() {
  // The comparisons matter for a duplicate: its destruction must not clear the pointers to the
  // manager that stays.
  if (instance_ == this) instance_ = nullptr;
  if (service == this) service = nullptr;
}

void AutosaveManager::StartAutosave() {
  // Stopping first guarantees a single timer, and makes a repeated call restart the interval.
  StopAutosave();
  // The editors switch their manager off: settings that change later start nothing there.
  if (!isActiveAndEnabled()) return;
  autosaveCoroutine_ = StartCoroutine(TimedSaves());
}

void AutosaveManager::StopAutosave() {
  if (autosaveCoroutine_) StopCoroutine(autosaveCoroutine_);
  autosaveCoroutine_ = {};
}

engine::Routine AutosaveManager::TimedSaves() {
  for (;;) {
    // The wait comes before the save, so nothing is written right at scene start. The interval is
    // read anew on each round.
    co_await engine::wait::Seconds(saveIntervalSeconds);
    // A failed save was reported by its writer; the next interval tries again.
    Save();
  }
}

std::string AutosaveManager::FileNameNow() {
  auto now = localClock ? localClock() : std::chrono::system_clock::now();
  // The name resolves to one second, so two saves within the same second share a path.
  return "autosave_" + Utility::LocalTimeText("%Y-%m-%d_%H-%M-%S", now) + AutosaveEnding;
}

engine::Status AutosaveManager::Save() {
  // In the editor scene a save counts as successful without writing anything.
  if (isEditorScene) return engine::Status::Ok();
  // Must precede the collection, which overwrites the selection list with every object and would
  // lose track of what the player had selected.
  if (!SelectingManager::selectedObjects.empty()) SelectingManager::ClearSelecting();
  engine::Log::Info("[AutosaveManager] Autosave in progress...");
  if (ShowAutosaveIcon && autosaveIcon) StartCoroutine(ShowIndicator());
  std::string path = autosaveFolderPath + "/" + FileNameNow();
  engine::Result<AutoSaveData> data = CollectSaveData();
  if (!data) return engine::Status::Fail(data.error());
  if (engine::Status written = engine::Files::WriteAtomic(path, engine::Records::ToJson(*data)); !written) {
    engine::Log::Error("[AutosaveManager] " + written.error());
    return written;
  }
  // Reached only after a successful write, so a failed save never costs an older autosave.
  ManageAutosaveFiles();
  return engine::Status::Ok();
}

void AutosaveManager::SaveOnExit() {
  if (AutosaveEnabled && AutosaveOnExit) Save();
}

engine::Result<AutoSaveData> AutosaveManager::CollectSaveData() {
  engine::Vec3 center;
  std::vector<PhysicalBehaviour*> objects;
  engine::Result<ContraptionData> contraption = CollectAllItems(center, objects);
  if (!contraption) return engine::Result<AutoSaveData>::Fail(contraption.error());
  AutoSaveData data;
  data.contraptionData = std::move(*contraption);
  // The record carries its picture in the thumbnail field, so the contraption's own icon is
  // dropped.
  data.contraptionData.icon.clear();
  data.mapName = engine::SceneManager::GetActiveScene().name;
  // All custom maps run in the same scene, so its name can't tell them apart. The callback may be
  // unset, in which case the scene name stays.
  if (data.mapName == CustomMapScene::sceneName)
    if (const auto& played = CustomMapScene::playedMapName()) data.mapName = played();
  if (engine::Camera* camera = CameraMovement::mainCamera.get()) {
    data.cameraPosition = camera->transform()->position();
    data.cameraZoom = camera->orthographicSize;
  }
  // The centre found while collecting is the point around which the loader spawns the objects
  // again.
  data.contraptionPosition = {center.x, center.y};
  data.thumbnail = MakeThubmnail();
  return data;
}

engine::Result<ContraptionData> AutosaveManager::CollectAllItems(engine::Vec3& center,
                                                                 std::vector<PhysicalBehaviour*>& objectsArray) {
  center = {};
  objectsArray = engine::FindObjectsOfType<PhysicalBehaviour>();
  ContraptionManager* writer = ContraptionManager::Instance;
  if (!writer) return engine::Result<ContraptionData>::Fail("[AutosaveManager] The scene has no contraption writer");
  // SaveContraption takes no object list; the objects reach it through the shared selection. The
  // writer is checked before this, so a scene without one fails with its selection untouched.
  SelectingManager::selectedObjects.assign(objectsArray.begin(), objectsArray.end());
  ContraptionData data;
  engine::Status saved = writer->SaveContraption(ContraptionManager::kAutosaveName, data, center, false, true);
  if (!saved) return engine::Result<ContraptionData>::Fail(saved.error());
  return data;
}

std::string AutosaveManager::MakeThubmnail() {
  ContraptionManager* writer = ContraptionManager::Instance;
  engine::Camera* lens = writer ? writer->screenshotCamera.get() : nullptr;
  engine::Camera* view = CameraMovement::mainCamera.get();
  auto picture = engine::Texture2D::Create(kThumbnailWidth, kThumbnailHeight);
  // An empty string means no picture; the autosave is still written without it.
  if (!picture) return {};
  if (lens && view) {
    lens->orthographicSize = view->orthographicSize;
    // The screenshot camera belongs to the contraption manager, so its mask and background are put
    // back after the render.
    int savedMask = lens->cullingMask;
    engine::Color savedBackground = lens->backgroundColor;
    // The picture has no alpha: a clear background would come out black, not as the sky.
    lens->backgroundColor = view->backgroundColor.WithAlpha(1.0f);
    // The two extra collision layers hold objects the player moved there from the context menu.
    lens->cullingMask = engine::Layers::GetMask(
        {"Default", "Disabled Collision", "Layer 2", "Layer 3", "Ground", "Screenshot", "Light", "Ignore Raycast"});
    engine::Vec3 at = view->transform()->position();
    lens->transform()->SetPosition({at.x, at.y, -20});
    Utility::RenderCameraInto(lens, **picture);
    lens->cullingMask = savedMask;
    lens->backgroundColor = savedBackground;
  }
  // The thumbnail has no alpha channel, so it always goes out as a JPG.
  std::vector<engine::Color32> pixels = (*picture)->GetPixels32();
  for (engine::Color32& p : pixels) p.a = 255;
  (*picture)->SetPixels32(pixels);
  engine::Result<std::string> text = Utility::TextureToBase64(**picture, kThumbnailQuality);
  return text ? *text : std::string();
}

namespace {
// Size and modification time together identify the content that was found readable; a difference
// in either forces a new read.
struct SeenFile {
  uint64_t size = 0;
  engine::FileTime written;
};
}  // namespace

bool AutosaveManager::IsReadableAutosave(const std::string& file) {
  // An autosave never changes once written, so each is read through once per run.
  static std::unordered_map<std::string, SeenFile> readable;
  auto size = engine::Files::Size(file);
  auto written = engine::Files::ModificationTime(file);
  if (!size || !written) return false;
  auto known = readable.find(file);
  if (known != readable.end() && known->second.size == *size && known->second.written == *written) return true;
  auto text = engine::Files::ReadText(file, FileLimits::kAutosaveBytes);
  // Failures aren't remembered, so an unreadable file is tried again at each pruning. The size
  // limit on the read bounds how much a foreign file can load.
  if (!text || text->empty() || !engine::Records::FromJson<AutoSaveData>(*text)) return false;
  readable[file] = {*size, *written};
  return true;
}

void AutosaveManager::ManageAutosaveFiles() {
  auto files = engine::Files::List(autosaveFolderPath, std::string("*") + AutosaveEnding);
  if (!files) return;
  std::vector<std::pair<engine::FileTime, std::string>> aged;
  for (const std::string& file : *files) {
    // A file the menu cannot open is no autosave the player has: it neither takes a
    // place among those kept nor pushes a readable one out.
    if (!IsReadableAutosave(file)) continue;
    auto created = engine::Files::CreationTime(file);
    aged.emplace_back(created ? *created : engine::FileTime{}, file);
  }
  // Oldest first; files with equal times keep their listing order.
  std::stable_sort(aged.begin(), aged.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t keep = static_cast<size_t>(std::max(maxAutosaveFiles, 1));
  // Adding on the left avoids an unsigned underflow when there are fewer files than the limit.
  // With 8 files and a limit of 6, indices 0 and 1 are deleted; with 4, none.
  for (size_t i = 0; i + keep < aged.size(); ++i) {
    engine::Log::Info("[AutosaveManager] Deleting old autosave: " +
                      std::filesystem::path(aged[i].second).filename().string());
    engine::Files::Delete(aged[i].second);
  }
}

void AutosaveManager::OnApplicationPause(bool paused) {
  if (!AutosaveOnPause || !paused || !AutosaveEnabled) return;
  float now = engine::Time::realtimeSinceStartup();
  if (now - lastPauseSaveTime < pauseSaveCooldownSeconds) {
    engine::Log::Info("[AutosaveManager] Pause autosave skipped due to cooldown.");
    return;
  }
  // Set before the delayed save runs, so another pause during the delay is refused too. A save
  // that then fails still uses up the cooldown.
  lastPauseSaveTime = now;
  StartCoroutine(DelayedPauseSave());
}

engine::Routine AutosaveManager::DelayedPauseSave() {
  co_await engine::wait::SecondsRealtime(kPauseSaveDelaySeconds);
  Save();
}

void AutosaveManager::OnApplicationQuit() {
  if (AutosaveOnExit && AutosaveEnabled) Save();
}

// Expects an icon, which Save checks before starting it. Four fades of a quarter of the duration
// each take the alpha to 0.8, 0, 0.8 and 0; with a duration of 2 seconds they start at 0, 0.5, 1
// and 1.5. Unscaled time keeps it blinking while the game is paused.
engine::Routine AutosaveManager::ShowIndicator() {
  engine::CanvasGroup* icon = autosaveIcon.get();
  icon->alpha = 0;
  icon->gameObject()->SetActive(true);
  float step = autosaveIconDuration / 4;
  // The icon can be destroyed during the waits, so the callbacks hold this reference and test it
  // instead of using the raw pointer.
  engine::Ref<engine::CanvasGroup> ref(icon);
  auto fade = [ref, step](float to, float delay) {
    engine::Tweens::DelayedCall(
        delay,
        [ref, step, to] {
          if (!ref) return;
          engine::Tweens::To<float>([ref] { return ref ? ref->alpha : 0.0f; },
                                    [ref](float a) {
                                      if (ref) ref->alpha = a;
                                    },
                                    to, step, ref.get())
              .SetUpdate(engine::UpdateKind::Unscaled);
        },
        true, ref.get());
  };
  float blinks[] = {0.8f, 0.0f, 0.8f, 0.0f};
  for (int i = 0; i < 4; ++i) fade(blinks[i], step * static_cast<float>(i));
  co_await engine::wait::SecondsRealtime(autosaveIconDuration);
  if (ref) ref->gameObject()->SetActive(false);
}

void AutosaveManager::ApplyAutosaveEnabled(bool value) {
  if (value) StartAutosave();
  else StopAutosave();
}

void AutosaveManager::ApplyAutosaveInterval(float minutes) {
  // A NaN from a broken preference would stop timed saves for good.
  float seconds = std::isfinite(minutes) ? minutes * 60.0f : 0.0f;
  saveIntervalSeconds = std::max(kMinIntervalSeconds, seconds);
  // A wait already under way keeps its old length, so the timer is restarted for the new interval
  // to apply at once.
  if (AutosaveEnabled) StartAutosave();
}

// Without a manager in the scene the answer is 5 minutes.
float AutosaveManager::GetAutosaveInterval() { return instance_ ? instance_->saveIntervalSeconds / 60.0f : 5.0f; }

// Deletes nothing by itself; a lower limit takes effect after the next successful save. At least
// one autosave is kept.
void AutosaveManager::ApplyAutosaveLimit(int32_t count) { maxAutosaveFiles = std::max(count, 1); }

int32_t AutosaveManager::GetAutosaveLimit() { return instance_ ? instance_->maxAutosaveFiles : 6; }

}  // namespace game
