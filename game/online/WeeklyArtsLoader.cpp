/*
 * Checks for a connection, asks ServerDataLoader whether the weekly arts are switched on, then
 * downloads the list and builds one view per entry. Control runs from Start through
 * CheckWeeklyArtsStatus and FetchList to SpawnArts, which starts one FetchImage coroutine for each
 * view it can fill. Those downloads run side by side and share imagesToLoad and imagesLoaded. The
 * parent object stays hidden until the two counts meet, so the gallery appears in one go instead
 * of picture by picture.
 */
#include "game/online/WeeklyArtsLoader.h"

#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/object/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/core/FileLimits.h"
#include "game/online/WeeklyArtTemplate.h"
#include "game/shell/ServerDataLoader.h"

namespace game {

namespace {

void Show(engine::Text* text, bool on) {
  if (text) text->gameObject()->SetActive(on);
}

// Cuts at the last slash of either kind, so "arts/week/cat.png" gives "cat.png". A path without a
// slash comes back whole, and one that ends in a slash gives an empty name.
std::string LastPathElement(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void WeeklyArtsLoader::Start() {
  if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
    Show(loadingText.get(), false);
    Show(networkErrorText.get(), true);
    return;
  }
  // FetchList reads jsonUrl later, so it has to be built before the settings callback can reach
  // LoadArtsData.
  jsonUrl = jsonUrlBase + "?api_key=" + engine::Http::EscapeQuery(apiKey);
  Show(loadingText.get(), true);
  if (artsParent) artsParent->SetActive(false);
  if (!ServerDataLoader::Instance) {
    ShowError();
    return;
  }
  // The settings answer may come after this page is gone. The callback therefore holds a Ref and
  // tests it before the call.
  engine::Ref<WeeklyArtsLoader> self = this;
  ServerDataLoader::Instance->GetServerSettings([self](const ServerSettings* settings, bool ok) {
    if (self) self->CheckWeeklyArtsStatus(settings, ok);
  });
}

void WeeklyArtsLoader::CheckWeeklyArtsStatus(const ServerSettings* settings, bool isSuccess) {
  if (!settings || !isSuccess) {
    ShowError();
  } else if (!settings->isWeeklyArtsActive) {
    Show(loadingText.get(), false);
    Show(currentlyDisabledText.get(), true);
  } else {
    LoadArtsData();
  }
}

// The loading label carries the failure message here, so it is shown while the network label,
// which Start uses for a missing connection, is hidden.
void WeeklyArtsLoader::ShowError() {
  if (loadingText) loadingText->text = "Failed to load weekly arts";
  Show(loadingText.get(), true);
  if (artsParent) artsParent->SetActive(false);
  Show(networkErrorText.get(), false);
}

void WeeklyArtsLoader::LoadArtsData() { StartCoroutine(FetchList()); }

engine::Routine WeeklyArtsLoader::FetchList() {
  engine::HttpHandle handle = engine::Http::Send({.url = jsonUrl, .maxResponseBytes = FileLimits::kWorkshopReplyBytes});
  while (!handle.isDone()) co_await engine::wait::NextFrame();
  const engine::HttpResponse& r = handle.response();
  if (!r.ok()) {
    engine::Log::Error("Error downloading JSON: " + (r.errorText.empty() ? "HTTP " + std::to_string(r.status) : r.errorText));
    if (loadingText) loadingText->text = "Failed to load art data. Please check your internet connection.";
    co_return;
  }
  // With exceptions turned off, broken JSON gives a discarded value. That is no array either, so
  // the next line catches both cases.
  engine::Json json = engine::Json::parse(r.text(), nullptr, false);
  if (!json.is_array()) co_return;
  std::vector<ArtEntry> entries;
  for (const engine::Json& entry : json) {
    auto art = engine::Records::FromJsonValue<ArtEntry>(entry);
    // One entry that does not fit ArtEntry drops the whole list, before any view has been made.
    if (!art) co_return;
    entries.push_back(*art);
  }
  // Both counters must be set before SpawnArts, because the image coroutines it starts compare
  // them to decide when to reveal the page.
  imagesToLoad = static_cast<int>(entries.size());
  imagesLoaded = 0;
  SpawnArts(entries);
}

void WeeklyArtsLoader::SpawnArts(const std::vector<ArtEntry>& entries) {
  if (!artPrefab || !artsParent) return;
  for (const ArtEntry& entry : entries) {
    engine::GameObject* go = engine::Instantiate(artPrefab.get(), artsParent->transform());
    auto* view = go->GetComponent<WeeklyArtTemplate>();
    if (view) {
      if (view->author) view->author->text = "Made by " + entry.author_name;
      if (view->label) view->label->text = "\"" + entry.content + "\"";
      // Only the file name of the server's local path is sent on; ImageAddress puts it into the
      // query of the image service.
      LoadImageFromURL(LastPathElement(entry.image_local_path), view->image.get());
    }
    go->SetActive(true);
  }
}

std::string WeeklyArtsLoader::ImageAddress(const std::string& imageName, bool withKey) const {
  std::string key = withKey ? engine::Http::EscapeQuery(apiKey) : "";
  return imagesUrlBase + "/fetch-image?api_key=" + key + "&image=" + engine::Http::EscapeQuery(imageName);
}

void WeeklyArtsLoader::LoadImageFromURL(const std::string& imageName, engine::Image* image) {
  StartCoroutine(FetchImage(imageName, image));
}

// The name is taken by value and the image as a Ref, since the coroutine runs on over later
// frames, when the caller's temporary string is gone and the view may be too.
engine::Routine WeeklyArtsLoader::FetchImage(std::string imageName, engine::Ref<engine::Image> image) {
  engine::HttpHandle handle =
      engine::Http::Send({.url = ImageAddress(imageName, true), .maxResponseBytes = FileLimits::kCoverBytes});
  while (!handle.isDone()) co_await engine::wait::NextFrame();
  const engine::HttpResponse& r = handle.response();
  if (!r.ok()) {
    // The address is built again without the key, so the key stays out of the log.
    engine::Log::Error("Error loading image from URL: " + ImageAddress(imageName, false) + ". Error: " +
                       (r.errorText.empty() ? "HTTP " + std::to_string(r.status) : r.errorText));
    if (loadingText) loadingText->text = "Failed to load some images. Please check your internet connection.";
    co_return;
  }
  auto texture = engine::Texture2D::DecodeWithin(r.body, FileLimits::kSharedPicture, FileLimits::kWeeklyArtSide);
  if (!texture) {
    engine::Log::Error("Failed to create texture from data at URL: " + ImageAddress(imageName, false) + ": " +
                       texture.error());
    co_return;
  }
  (*texture)->Apply(false, true);
  // A view that has gone away in the meantime is skipped, yet its picture still counts below, so
  // the others are not held back.
  if (image) {
    image->sprite = engine::Sprite::Create(
        *texture, {0, 0, static_cast<float>((*texture)->width()), static_cast<float>((*texture)->height())});
    image->preserveAspect = true;
    image->color = engine::Color::white();
  }
  // With three pictures, the one that raises imagesLoaded from 2 to 3 hides the loading label and
  // shows the gallery. The order in which they arrive does not matter.
  if (++imagesLoaded == imagesToLoad) {
    Show(loadingText.get(), false);
    if (artsParent) artsParent->SetActive(true);
  }
}

}  // namespace game
