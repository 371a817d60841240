/*
 * Fills a card from a WorkshopItem and brings in its cover, from the disk cache if possible and
 * otherwise from the server. Setup must run before the card is enabled, because OnEnable starts
 * LoadImage with the cover path that Setup stored. Both sources pass through TryReserveDecodeSlot
 * and TryApplyCover, so the decode limit and the size checks hold for either. The decode counters
 * and the cache-cleaned flag are static and shared by all cards.
 */
#include "game/online/WorkshopCard.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/net/Http.h"
#include "engine/object/Time.h"
#include "engine/render/Texture2D.h"
#include "game/core/FileLimits.h"
#include "game/online/WorkshopDataLoader.h"
#include "game/online/WorkshopFormat.h"
#include "game/online/WorkshopManager.h"

namespace game {

namespace {

void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}


}  // namespace

std::string WorkshopCard::cacheDir() {
  return (std::filesystem::path(engine::Paths::temporaryCachePath()) / "WorkshopCovers").string();
}

void WorkshopCard::Setup(const WorkshopItem& item) {
  // The cover object stays inactive until TryApplyCover succeeds. coverSprite relies on this to
  // tell a real cover from whatever sprite the template holds.
  if (coverImage) coverImage->gameObject()->SetActive(false);
  SetActive(placeholder.get(), true);
  type = item.type;
  itemData = item;
  if (titleText) titleText->text = item.title;
  if (authorText) authorText->text = WorkshopFormat::AuthorLine(authorColor, item.author);
  if (downloadsText) downloadsText->text = WorkshopFormat::Thousands(item.downloads) + " <sprite name=Downloads>";
  if (buttonComponent) {
    // The handler may outlive the card, so it keeps a Ref and checks it, along with the manager,
    // at each click.
    engine::Ref<WorkshopCard> self = this;
    buttonComponent->onClick += [self] {
      if (self && WorkshopManager::Instance) WorkshopManager::Instance->SelectWork(self.get());
    };
  }
  if (item.featured) {
    SetActive(featuredDefinition.get(), true);
    if (titleText) titleText->color = featuredColor;
    for (auto& image : imagesToChangeColor)
      if (image) image->color = featuredColor;
  }
}

void WorkshopCard::OnEnable() {
  // isCoverLoaded also means that loading was given up, and loading_ that a load has been started
  // since the last enable. Either one prevents a second request.
  if (isCoverLoaded || loading_) return;
  loading_ = true;
  StartCoroutine(LoadImage(itemData.coverUrl));
}

// Clearing the flag lets the next OnEnable start over if the card was hidden before its cover was
// settled.
void WorkshopCard::OnDisable() { loading_ = false; }

std::shared_ptr<engine::Sprite> WorkshopCard::coverSprite() const {
  return coverImage && coverImage->gameObject()->activeSelf() ? coverImage->sprite : nullptr;
}

bool WorkshopCard::TryReserveDecodeSlot() {
  int64_t frame = engine::Time::frameCount();
  // The first call in a new frame resets the shared count. With a limit of 2, the third card to
  // ask in the same frame gets false and has to ask again in a later frame.
  if (frame != decodeFrame) {
    decodeFrame = frame;
    decodesThisFrame = 0;
  }
  if (decodesThisFrame >= MaxDecodesPerFrame) return false;
  ++decodesThisFrame;
  return true;
}

// Returns true only once the sprite is on the card. On false the placeholder stays, and the caller
// decides whether to try another source or give up.
bool WorkshopCard::TryApplyCover(std::span<const uint8_t> data) {
  if (data.empty()) return false;
  auto texture = engine::Texture2D::DecodeWithin(data, FileLimits::kSharedPicture, FileLimits::kCoverSide);
  if (!texture) {
    engine::Log::Warning("[Workshop] Cover not shown: " + texture.error());
    return false;
  }
  // Once on the graphics card the picture needs no second copy in memory.
  (*texture)->Apply(false, true);
  auto sprite = engine::Sprite::Create(
      *texture, {0, 0, static_cast<float>((*texture)->width()), static_cast<float>((*texture)->height())}, {0, 0});
  if (!sprite || !coverImage) return false;
  coverImage->sprite = sprite;
  coverImage->gameObject()->SetActive(true);
  SetActive(placeholder.get(), false);
  isCoverLoaded = true;
  return true;
}

std::string WorkshopCard::CoverUrl(const std::string& coverPath) const {
  // Both values are escaped, so a cover path from the server cannot add query keys.
  return coversEndPoint + "?coverPath=" + engine::Http::EscapeQuery(coverPath) +
         "&api_key=" + engine::Http::EscapeQuery(apiKey);
}

std::optional<std::string> WorkshopCard::GetCacheFilePath(const std::string& coverPath) {
  std::string dir = cacheDir();
  static std::string createdFor;
  // Remembers the folder it last created, so the directory call is repeated only if the cache path
  // changes.
  if (createdFor != dir) {
    engine::Files::CreateDirectory(dir);
    createdFor = dir;
  }
  if (!isCacheCleaned) {
    isCacheCleaned = true;
    CleanupCache();
  }
  // "covers/12/car.png" is cached as "car.png"; the folders in the server's path play no part in
  // the name.
  size_t slash = coverPath.find_last_of("/\\");
  std::string name = slash == std::string::npos ? coverPath : coverPath.substr(slash + 1);
  // Only a name that is already plain may name a cache file; "." and ".." would name
  // folders.
  if (name.empty() || name == "." || name == ".." || engine::Paths::SanitizeFileName(name) != name)
    return std::nullopt;
  auto path = engine::Paths::ResolveInside(dir, name);
  if (!path) return std::nullopt;
  return *path;
}

// Prunes in two passes: files older than CacheMaxAgeDays go first, then the oldest of the rest
// until the total fits CacheMaxBytes. With three files of 20 MiB against the limit of 50 MiB, the
// oldest goes, 40 MiB remain and the loop stops.
void WorkshopCard::CleanupCache() {
  struct Entry {
    std::string path;
    engine::FileTime written;
    uint64_t size;
  };
  auto files = engine::Files::List(cacheDir());
  if (!files) return;
  auto now = std::chrono::system_clock::now();
  auto maxAge = std::chrono::hours(24 * CacheMaxAgeDays);
  std::vector<Entry> kept;
  int64_t total = 0;
  for (const std::string& file : *files) {
    auto written = engine::Files::ModificationTime(file);
    auto size = engine::Files::Size(file);
    // A file whose time or size cannot be read is left in place and not counted.
    if (!written || !size) continue;
    if (now - *written > maxAge) {
      engine::Files::Delete(file);
      continue;
    }
    kept.push_back({file, *written, *size});
    total += static_cast<int64_t>(*size);
  }
  if (total <= CacheMaxBytes) return;
  std::sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) { return a.written < b.written; });
  for (const Entry& entry : kept) {
    if (total <= CacheMaxBytes) break;
    total -= static_cast<int64_t>(entry.size);
    engine::Files::Delete(entry.path);
  }
}

void WorkshopCard::SaveCoverToCache(const std::string& file, std::span<const uint8_t> data) {
  if (data.empty()) return;
  // If the write fails, whatever lies under that name is removed, so a later lookup goes to the
  // server.
  if (!engine::Files::WriteAtomic(file, data)) engine::Files::Delete(file);
}

engine::Routine WorkshopCard::LoadImage(std::string coverPath) {
  if (coverPath.empty()) {
    engine::Log::Warning("Cover path is empty.");
    // Marks the card as settled although it has no picture, so that showing it again does not
    // repeat the attempt.
    isCoverLoaded = true;
    co_return;
  }
  std::optional<std::string> cacheFile = GetCacheFilePath(coverPath);
  if (cacheFile && engine::Files::IsFile(*cacheFile)) {
    while (!TryReserveDecodeSlot()) co_await engine::wait::NextFrame();
    auto bytes = engine::Files::ReadBytes(*cacheFile, FileLimits::kCoverBytes);
    if (bytes && TryApplyCover(*bytes)) co_return;
    // A cached file that cannot be read or decoded is deleted, and the load falls through to the
    // download, which can store a fresh copy.
    engine::Files::Delete(*cacheFile);
  }
  engine::HttpHandle handle = engine::Http::Send(
      {.method = "GET", .url = CoverUrl(coverPath), .timeoutSeconds = WorkshopDataLoader::CoverTimeoutSeconds,
       .maxResponseBytes = FileLimits::kCoverBytes});
  while (!handle.isDone()) co_await engine::wait::NextFrame();
  const engine::HttpResponse& r = handle.response();
  if (!r.ok()) {
    engine::Log::Warning("Error loading image: " +
                         (r.errorText.empty() ? "HTTP " + std::to_string(r.status) : r.errorText));
    isCoverLoaded = true;
    co_return;
  }
  while (!TryReserveDecodeSlot()) co_await engine::wait::NextFrame();
  if (TryApplyCover(r.body)) {
    // Only bytes that have just decoded are cached, so a bad reply is not kept for later runs.
    if (cacheFile) SaveCoverToCache(*cacheFile, r.body);
  } else {
    engine::Log::Warning("Error decoding cover: " + coverPath);
    isCoverLoaded = true;
  }
}

}  // namespace game
