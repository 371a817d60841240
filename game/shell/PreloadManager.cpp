/*
 * Fills the mod cache from files on disk while a canvas reports progress. Start launches the
 * Preload coroutine on the one surviving instance, and each listed file then passes through read,
 * parse, store and icon building before the next frame is awaited. ModDatabase::Instance must be
 * set when Preload begins, or nothing is loaded and neither half is marked ready. Failures don't
 * stop the run: their names collect in failedNames, which decides both the wording of the summary
 * and how long it stays before the fade.
 */
#include "game/shell/PreloadManager.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/ModDatabase.h"

namespace game {

namespace {

constexpr int kModIconSize = 512;
constexpr int kIconPixelsPerUnit = 100;

// Turns a zero-based index into a one-based count: index 0 of 3 mods gives "Loading mods...
// (1/3)".
std::string Progress(const char* what, size_t index, size_t count) {
  char line[96];
  std::snprintf(line, sizeof line, "Loading %s... (%zu/%zu)", what, index + 1, count);
  return line;
}

// Registers one single mod under the file and keeps its icon.
ModDatabase::SpritePtr RegisterMember(ModDatabase& cache, const ModItemData& mod, const std::string& fileName) {
  // The mod is registered even when no icon could be made. A blank uuid skips the sprite cache,
  // because mods without an id would otherwise share one key.
  auto icon = PreloadManager::CreateModSprite(mod);
  cache.RegisterModData(mod, fileName);
  if (!ModDatabase::IsBlank(mod.uuid)) cache.CacheSprite(mod.uuid, icon);
  return icon;
}

}  // namespace

void PreloadManager::Awake() {
  // A second copy removes itself and leaves the first in charge. The survivor keeps its whole root
  // object across scene loads, so anything under the same root stays with it.
  if (Instance && Instance != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void PreloadManager::Start() {
  // Keeps a rejected copy from starting a second pass over the files.
  if (Instance == this) StartCoroutine(Preload());
}

void PreloadManager::OnDestroy() {
  // The test matters when a rejected copy is destroyed: it must not clear the pointer to the
  // surviving instance.
  if (Instance == this) Instance = nullptr;
}

// A missing folder simply means there is nothing to load and is not logged. A folder that exists
// but can't be listed gives a warning, and the run goes on with an empty list.
std::vector<std::string> PreloadManager::ListFiles(const std::string& folder, const std::string& ending) {
  if (!engine::Files::IsDirectory(folder)) return {};
  auto files = engine::Files::List(folder, "*" + ending);
  if (!files) {
    engine::Log::Warning("PreloadManager: cannot list " + folder + ": " + files.error());
    return {};
  }
  return *files;
}

// The name is filled in only after a record has parsed, so a file that can't be read or parsed is
// listed by its file stem.
void PreloadManager::RecordFailure(const std::string& file, std::string& resolvedName, bool hadError) {
  if (hadError) failedNames.push_back(resolvedName.empty() ? engine::Paths::Stem(file) : resolvedName);
}

engine::Routine PreloadManager::Preload() {
  ModDatabase* cache = ModDatabase::Instance;
  if (!cache) {
    engine::Log::Error("PreloadManager: ModDatabase.Instance is null! Add ModDatabase component to the menu scene.");
    co_return;
  }
  // Remembered before the first icon replaces it, so that ShowSummary can put it back.
  SpritePtr defaultSprite = loadingImage ? loadingImage->sprite : nullptr;
  // Both lists are taken before the first file is read.
  std::vector<std::string> mods = ListFiles(ItemSaving::path(), ItemSaving::ending);
  std::vector<std::string> contraptions = ListFiles(ContraptionSaving::path(), ContraptionSaving::ending);
  // With nothing to load the canvas stays hidden, but the steps below still run, so both halves
  // are marked ready.
  if (loadingCanvas) loadingCanvas->SetActive(!mods.empty() || !contraptions.empty());
  for (size_t i = 0; i < mods.size(); ++i) {
    std::string name;
    bool hadError = false;
    SpritePtr icon = PreloadModFile(mods[i], name, hadError);
    RecordFailure(mods[i], name, hadError);
    UpdateUI(Progress("mods", i, mods.size()), name.empty() ? engine::Paths::Stem(mods[i]) : name, icon, ColorNormal);
    co_await engine::wait::NextFrame();
  }
  // The instance is looked up again because frames have passed since the first check and the
  // database may have gone in the meantime.
  if (ModDatabase::Instance) ModDatabase::Instance->SetModsReady();
  for (size_t i = 0; i < contraptions.size(); ++i) {
    std::string name;
    bool hadError = false;
    SpritePtr icon = PreloadContraptionFile(contraptions[i], name, hadError);
    RecordFailure(contraptions[i], name, hadError);
    UpdateUI(Progress("contraptions", i, contraptions.size()),
             name.empty() ? engine::Paths::Stem(contraptions[i]) : name, icon, ColorNormal);
    co_await engine::wait::NextFrame();
  }
  if (ModDatabase::Instance) ModDatabase::Instance->SetContraptionsReady();
  ShowSummary(mods.size(), contraptions.size(), defaultSprite);
  // Real time is used so that a paused or slowed game clock doesn't hold up the summary. By
  // default it stays 0.8 seconds, or 3 seconds when something failed.
  co_await engine::wait::SecondsRealtime(failedNames.empty() ? kSummarySeconds : errorDisplayTime);
  FadeOutCanvas();
}

// The counts are of files listed, not of files that loaded.
void PreloadManager::ShowSummary(size_t mods, size_t contraptions, const SpritePtr& defaultSprite) {
  // With 5 mods and 2 contraptions listed and one failure, the text is "5 mods, 2 contraptions"
  // followed by a coloured line "(1 failed to load)". The buffer can be reused for that line
  // because its first content has already been copied into summary.
  char line[160];
  std::snprintf(line, sizeof line, "%zu mods, %zu contraptions", mods, contraptions);
  std::string summary = line;
  if (!failedNames.empty()) {
    std::snprintf(line, sizeof line, "\n<color=#FFD050>(%zu failed to load)</color>", failedNames.size());
    summary += line;
  }
  UpdateUI("Loading Complete", summary, nullptr, ColorNormal);
  // Set directly because UpdateUI ignores a null icon and would leave the last file's picture in
  // place.
  if (loadingImage) loadingImage->sprite = defaultSprite;
}

void PreloadManager::UpdateUI(const std::string& text, const std::string& itemName, const SpritePtr& icon,
                              engine::Color textColor) {
  if (loadingText) {
    loadingText->text = text;
    loadingText->color = textColor;
  }
  if (itemNameText) {
    itemNameText->text = itemName;
    itemNameText->color = textColor;
  }
  if (loadingImage && icon) loadingImage->sprite = icon;
}

void PreloadManager::FadeOutCanvas() {
  if (!loadingCanvas) return;
  // Without a group there is no alpha to animate, so the canvas is switched off at once.
  if (!loadingCanvasGroup) {
    loadingCanvas->SetActive(false);
    return;
  }
  engine::Ref<engine::CanvasGroup> group = loadingCanvasGroup;
  engine::Ref<engine::GameObject> canvas = loadingCanvas;
  // The lambdas hold their own references and test them on each call, since the canvas may be
  // destroyed during the fade. The quadratic ease starts slowly: from alpha 1 over 0.6 seconds,
  // alpha is still 0.75 after 0.3 seconds.
  engine::Tweens::To<float>([group] { return group ? group->alpha : 0.0f; },
                            [group](float alpha) {
                              if (group) group->alpha = alpha;
                            },
                            0.0f, fadeOutDuration, group.get())
      .SetEase(engine::EaseType::InQuad)
      .SetUpdate(engine::UpdateKind::Unscaled)
      .OnComplete([group, canvas] {
        // The canvas is hidden before alpha returns to 1, so it doesn't flash up again, and it is
        // opaque the next time it is activated.
        if (canvas) canvas->SetActive(false);
        if (group) group->alpha = 1.0f;
      });
}

PreloadManager::SpritePtr PreloadManager::PreloadModFile(const std::string& file, std::string& resolvedName,
                                                         bool& hadError) {
  resolvedName.clear();
  hadError = false;
  auto fail = [&](const std::string& message) -> SpritePtr {
    hadError = true;
    engine::Log::Warning("PreloadManager: Failed to preload mod '" + file + "': " + message);
    return nullptr;
  };
  ModDatabase* cache = ModDatabase::Instance;
  if (!cache) return fail("there is no mod cache");
  auto text = engine::Files::ReadText(file, FileLimits::kModBytes);
  if (!text) return fail(text.error());
  // An empty file is not a failure: it gives no icon and no name, leaves hadError false and stores
  // nothing.
  if (text->empty()) return nullptr;
  auto record = engine::Records::FromJson<ModItemData>(*text);
  if (!record) return fail(record.error());
  resolvedName = record->name;
  // The whole record is stored under its full path, pack or not, while the single mods below are
  // registered under the file's stem.
  cache->AddPreloadedFile(*record, file);
  if (!record->IsPack()) return RegisterMember(*cache, *record, engine::Paths::Stem(file));
  SpritePtr icon;
  // Members of a pack are registered one by one under the pack's file stem, and the last member's
  // icon is the one returned. A pack of three makes three registrations and shows the third icon;
  // an empty pack shows none.
  for (const ModItemData& member : record->combinedMods)
    icon = RegisterMember(*cache, member, engine::Paths::Stem(file));
  return icon;
}

PreloadManager::SpritePtr PreloadManager::PreloadContraptionFile(const std::string& file, std::string& resolvedName,
                                                                 bool& hadError) {
  resolvedName.clear();
  hadError = false;
  auto fail = [&](const std::string& message) -> SpritePtr {
    hadError = true;
    engine::Log::Warning("PreloadManager: Failed to preload contraption '" + file + "': " + message);
    return nullptr;
  };
  ModDatabase* cache = ModDatabase::Instance;
  if (!cache) return fail("there is no contraption cache");
  auto text = engine::Files::ReadText(file, FileLimits::kContraptionBytes);
  if (!text) return fail(text.error());
  if (text->empty()) return nullptr;
  auto record = ContraptionData::FromJson(*text);
  if (!record) return fail(record.error());
  resolvedName = record->name;
  // A missing or broken picture gives a null icon, yet the contraption is still stored and
  // hadError stays false.
  SpritePtr icon = CreateContraptionSprite(*record);
  cache->StoreContraption(*record, icon);
  return icon;
}

// Prefers the mod's own icon and falls back to its first texture. The two sources differ in size,
// pixels per unit and file limit, so these must be switched together.
PreloadManager::SpritePtr PreloadManager::CreateModSprite(const ModItemData& data) {
  int size = ItemSaving::textureSize;
  int pixelsPerUnit = kIconPixelsPerUnit;
  const std::vector<uint8_t>* bytes = &data.icon;
  if (data.icon.empty()) {
    if (data.textures.empty()) return nullptr;
    bytes = &data.textures.front().bytes;
    // Raised to at least 1, so a stored 0 or negative value can't reach the sprite as its scale.
    pixelsPerUnit = std::max(1, data.textures.front().pixelsPerUnit);
  } else {
    size = kModIconSize;
  }
  auto texture = Utility::CreateTextureFromBytes(*bytes, size,
                                                 data.icon.empty() ? FileLimits::kModTexture : FileLimits::kModIcon);
  if (!texture) {
    engine::Log::Warning("PreloadManager: Failed to create sprite for mod '" + data.name + "': " + texture.error());
    return nullptr;
  }
  return Utility::CreateSpriteFromTexture(*texture, pixelsPerUnit, false);
}

PreloadManager::SpritePtr PreloadManager::CreateContraptionSprite(const ContraptionData& data) {
  if (data.icon.empty()) return nullptr;
  auto texture = Utility::LoadCompressedTexture(data.icon);
  if (!texture) {
    engine::Log::Warning("PreloadManager: Failed to create sprite for contraption '" + data.name +
                         "': " + texture.error());
    return nullptr;
  }
  return Utility::CreateSpriteFromTexture(*texture, kIconPixelsPerUnit, true);
}

}  // namespace game
