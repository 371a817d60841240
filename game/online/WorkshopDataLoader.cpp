/*
 * Carries the workshop's traffic with its server: pages of works, page counts, tags, settings,
 * author profiles, file downloads and download counts. The public methods check their
 * preconditions and start a coroutine, which sends the request, waits frame by frame, parses the
 * reply and hands the result to WorkshopManager, an event or a callback. InitializeLoader must run
 * before the first page is fetched, since it connects OnWorkshopDataLoaded to the manager. Page
 * requests share the last filters and cached ids, which suppress repeats and let a waiting retry
 * notice that it has been replaced. The manager is looked up again after each wait, because it can
 * change or vanish while a request is under way.
 */
#include "game/online/WorkshopDataLoader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/net/Http.h"
#include "engine/object/Time.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapSaving.h"
#include "game/online/WorkshopInstallsManager.h"
#include "game/online/WorkshopCard.h"
#include "game/online/WorkshopFormat.h"
#include "game/online/WorkshopManager.h"
#include "game/scene/ContraptionSaving.h"

namespace game {

namespace {

using engine::HttpHandle;
using engine::HttpResponse;
using engine::Json;
using engine::Log;

constexpr const char* kUnexpectedReason = "Received an unexpected response from the server.\nPlease try again later.";
constexpr const char* kProcessingReason = "Couldn't load the workshop.\nPlease try again.";

enum class Outcome { Completed, ErrorStatus, ConnectionError, DataProcessingError };

Outcome OutcomeOf(const HttpResponse& r) {
  // Size is tested before transport, so an oversized reply counts as a processing problem and the
  // player is not told to check the connection.
  if (r.error == engine::HttpError::TooLarge) return Outcome::DataProcessingError;
  if (!r.transportOk()) return Outcome::ConnectionError;
  // Statuses below 400 count as completed, so 302 goes on to the parser, while 404 and 503 are
  // error statuses.
  return r.status >= 400 ? Outcome::ErrorStatus : Outcome::Completed;
}

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Completed: return "completed";
    case Outcome::ErrorStatus: return "error status";
    case Outcome::ConnectionError: return "connection error";
    case Outcome::DataProcessingError: return "data processing error";
  }
  return "";
}

// A reply that is a web page (a filter's block page, a network's login page) rather
// than the service's JSON.
bool IsHtml(const std::string& text) {
  // The parameter is unsigned char because isspace is undefined for negative values, which bytes
  // above 127 would be as plain char. Leading white space is skipped, so a page that starts with
  // blank lines is still recognised.
  auto first = std::find_if(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
  return first != text.end() && *first == '<';
}

// What went wrong with a call that did not succeed, for the log.
std::string ErrorText(const HttpResponse& r) {
  if (!r.errorText.empty()) return r.errorText;
  return r.status > 0 ? "HTTP " + std::to_string(r.status) : std::string();
}

// Invalid UTF-8, for instance in a typed keyword, is replaced instead of making dump throw inside
// a coroutine.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The filters of the browser as the server reads them.
Json FilterBody(const WorkshopManager& m, bool typesAsArray) {
  // The two callers need different shapes: the paged fetch sends the types as an array, the page
  // count sends them as one comma-separated string.
  Json body = Json::object();
  body["itemsPerPage"] = m.itemsPerPage;
  std::string types = m.GetCurrentFilters();
  if (typesAsArray) {
    Json list = Json::array();
    size_t start = 0;
    while (true) {
      size_t comma = types.find(',', start);
      // For "save,map" the first round takes four characters from 0 and the second starts at 5.
      // There comma is npos, and substr cuts the huge length down to the rest of the string. An
      // empty filter gives a list with one empty string.
      list.push_back(types.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    body["types"] = list;
  } else {
    body["types"] = types;
  }
  body["tags"] = m.GetCurrentTags();
  body["keyword"] = m.CurrentKeyword();
  body["searchByAuthor"] = m.searchByAuthor;
  body["sortBy"] = m.currentSortBy;
  body["onlyFeatured"] = m.showOnlyFeatured;
  return body;
}


}  // namespace

void WorkshopDataLoader::Reflect(engine::ComponentType& t) {
  t.Op("InitializeLoader", &WorkshopDataLoader::InitializeLoader);
  t.Op("GetPages", &WorkshopDataLoader::GetPages);
  t.Op("ResetRequestDedup", &WorkshopDataLoader::ResetRequestDedup);
}

// A downloaded work is a saved file like the player's own, capped by its kind.
static size_t DownloadCap(const std::string& fileName) {
  // extension() keeps the dot, so "car.map" is looked up as ".map".
  return static_cast<size_t>(FileLimits::ForEnding(std::filesystem::path(fileName).extension().string()));
}

// Brings its own question mark, so it must come first in the query and be appended directly to the
// path.
std::string WorkshopDataLoader::KeyQuery() const { return "?api_key=" + engine::Http::EscapeQuery(apiKey); }

engine::HttpHeaders WorkshopDataLoader::PostHeaders() {
  return {{"Content-Type", "application/json"}, {"X-Client-Version", ClientVersion}};
}

// More than a test: when the address is empty it also puts the no-server message on the page, so
// callers can simply return.
bool WorkshopDataLoader::HasServer() const {
  if (!baseUrl.empty()) return true;
  if (WorkshopManager::Instance) WorkshopManager::Instance->SetServerError(true, std::string(WorkshopManager::NoServerText));
  return false;
}

void WorkshopDataLoader::InitializeLoader() {
  // Without a server the flag stays false, so a later call can still initialize. Once it is set,
  // the handler below cannot be added twice, which would deliver every page of works twice.
  if (isLoaderInitialized || !HasServer()) return;
  OnWorkshopDataLoaded += [](const std::vector<WorkshopItem>& items, int pages) {
    if (WorkshopManager::Instance) WorkshopManager::Instance->LoadDataFromServer(items, pages);
  };
  StartCoroutine(FetchTagsData());
  StartCoroutine(FetchSettings());
  isLoaderInitialized = true;
}

void WorkshopDataLoader::LoadWorkshopPage(int itemsToLoad) {
  WorkshopManager* m = WorkshopManager::Instance;
  if (!m || !HasServer() || !m->CheckInternetConnection()) return;
  // The coroutine takes cachedIds by value, so the request and the repeat check work on the list
  // as it was at this moment, even if the manager adds cards meanwhile.
  StartCoroutine(FetchWorkshopData(itemsToLoad, m->cachedIds));
}

void WorkshopDataLoader::GetPages() {
  if (HasServer()) StartCoroutine(FetchWorkshopPages());
}

void WorkshopDataLoader::LoadAuthorProfile(const std::string& author,
                                           std::function<void(const AuthorProfile&)> onLoaded) {
  if (WorkshopFormat::IsBlank(author) || !HasServer()) return;
  WorkshopManager* m = WorkshopManager::Instance;
  // Unlike the page fetch, a profile can load without a manager. If there is one, its connection
  // check has to pass.
  if (m && !m->CheckInternetConnection()) return;
  StartCoroutine(FetchAuthorProfile(author, std::move(onLoaded)));
}

void WorkshopDataLoader::DownloadFilesFromServer(const WorkshopItem& item, int fileID, const std::string& type,
                                                 const std::string& extension, WorkshopCard* card,
                                                 engine::Slider* progressBar, int totalFiles) {
  if (!HasServer()) return;
  StartCoroutine(DownloadFile(item, fileID, type, extension, card, progressBar, totalFiles));
}

void WorkshopDataLoader::IncrementDownloads(int32_t contentId) {
  // Each work is reported once per loader: ids in this list had their count accepted earlier, and
  // a failed report leaves the id out so that it can be sent again.
  if (std::find(downloadedWorks.begin(), downloadedWorks.end(), contentId) != downloadedWorks.end() || !HasServer())
    return;
  StartCoroutine(SendIncrementDownloadsRequest(contentId));
}

// Makes the next page request go out even with unchanged filters. It also ends a retry that is
// still waiting, because that retry no longer finds its key in lastFilters.
void WorkshopDataLoader::ResetRequestDedup() {
  lastFilters.reset();
  lastCachedIds.clear();
}

std::string WorkshopDataLoader::FilterKey(const std::string& types, const std::string& tags,
                                          const std::string& keyword, bool searchByAuthor,
                                          const std::string& sortBy) {
  // Joins the values in a fixed order, for example "save,map|car|red|False|downloads". The
  // featured switch is not part of the key, so FetchWorkshopData compares it separately.
  return types + "|" + tags + "|" + keyword + "|" + (searchByAuthor ? "True" : "False") + "|" + sortBy;
}

std::string WorkshopDataLoader::FolderForType(const std::string& type) {
  if (type == "save") return ContraptionSaving::path();
  if (type == "map") return MapSaving::path();
  // Any type other than "save" or "map" ends up in the item folder.
  return ItemSaving::path();
}

// A status above 0 means that the server answered, so its number is shown; otherwise the
// transport's own text is the best detail there is.
std::string WorkshopDataLoader::GetErrorCode(const HttpResponse& response) {
  if (response.status > 0) return "Error: HTTP " + std::to_string(response.status);
  return "Error: " + response.errorText;
}

// Turns a response into either a parsed reply or a failure with a text for the player and a retry
// flag. A set reply is the only sign of success. The reason may stay empty, as it does for server
// errors of 500 and above, and the caller then passes no text to the manager.
WorkshopDataLoader::Classification WorkshopDataLoader::TryReadWorkshopResponse(const HttpResponse& response) {
  Classification c;
  std::string text = response.text();
  switch (OutcomeOf(response)) {
    case Outcome::Completed: {
      // A web page with a success status is treated as passing interference and may be retried.
      // The same page with a client error status is not, see below.
      if (IsHtml(text)) {
        c.reason = BlockedReason;
        c.retryable = true;
        break;
      }
      auto reply = engine::Records::FromJson<WorkshopResponse>(text);
      if (reply) {
        c.reply = std::move(*reply);
        break;
      }
      Log::Warning("[WorkshopDataLoader] JSON Parsing Error: " + reply.error());
      c.reason = kUnexpectedReason;
      c.retryable = true;
      break;
    }
    case Outcome::ErrorStatus:
      // The order matters: 503 is retried without a text, 429 is retried with a request to wait,
      // and 403 or an HTML body is reported as blocked. What remains, such as a JSON 404, is a
      // plain rejection that a repeat would not change.
      if (response.status >= 500) {
        c.retryable = true;
      } else if (response.status == 429) {
        c.reason = "Too many requests from your network.\nPlease wait a minute and try again.";
        c.retryable = true;
      } else if (response.status == 403 || IsHtml(text)) {
        c.reason = BlockedReason;
      } else {
        c.reason = "The server rejected the request.\nTry updating the game.";
      }
      break;
    case Outcome::ConnectionError: {
      const std::string& error = response.errorText;
      // The cause is read from the error text, and the first match wins, so a text that names both
      // a timeout and SSL counts as a timeout. Certificate trouble is the one connection error
      // that is not retried.
      if (WorkshopFormat::ContainsIgnoreCase(error, "timeout") ||
          WorkshopFormat::ContainsIgnoreCase(error, "timed out")) {
        c.reason = "The server took too long to respond.\nYour connection may be slow or unstable.";
        c.retryable = true;
      } else if (WorkshopFormat::ContainsIgnoreCase(error, "resolve")) {
        c.reason = "Couldn't find the server address.\nCheck your internet connection or try another network.";
        c.retryable = true;
      } else if (WorkshopFormat::ContainsIgnoreCase(error, "SSL") ||
                 WorkshopFormat::ContainsIgnoreCase(error, "certificate")) {
        c.reason = "Secure connection to the server failed.\nCheck that the date and time on your device are correct.";
      } else {
        c.reason =
            "Couldn't connect to the server.\nCheck your connection or try another network (Wi-Fi, mobile data, VPN).";
        c.retryable = true;
      }
      break;
    }
    case Outcome::DataProcessingError:
      c.reason = kProcessingReason;
      c.retryable = true;
      break;
  }
  return c;
}

// Fetches one batch of works for the current filters, leaving out the ids already held. The
// parameters and the key are fixed at the start, so retries send the same request even if the
// player changes the filters in between.
engine::Routine WorkshopDataLoader::FetchWorkshopData(int itemsToLoad, std::vector<int32_t> cachedIds) {
  WorkshopManager* m = WorkshopManager::Instance;
  if (!m) co_return;
  std::string key =
      FilterKey(m->GetCurrentFilters(), m->GetCurrentTags(), m->CurrentKeyword(), m->searchByAuthor, m->currentSortBy);
  // Skips the request when filters, cached ids and both switches equal those of the last one.
  // After a successful batch the cached ids normally differ, so asking for more works under the
  // same filters gets through.
  if (lastFilters && *lastFilters == key && lastCachedIds == cachedIds && lastShowFeatured == m->showOnlyFeatured &&
      lastSearchByAuthor == m->searchByAuthor) {
    Log::Info("[WorkshopDataLoader] Filters or cached items have not changed. Skipping request.");
    co_return;
  }
  // Stored before sending, so a second call made while this request is still running is recognised
  // as a repeat too.
  lastFilters = key;
  lastCachedIds = cachedIds;
  lastShowFeatured = m->showOnlyFeatured;
  lastSearchByAuthor = m->searchByAuthor;

  Json body = Json::object();
  body["cachedIds"] = cachedIds;
  body["itemsCount"] = itemsToLoad;
  Json filters = FilterBody(*m, true);
  // Copies the filter fields next to cachedIds and itemsCount, as the server expects one flat
  // object.
  for (auto& [k, v] : filters.items()) body[k] = v;
  engine::HttpRequest request;
  request.method = "POST";
  request.url = baseUrl + "/fetch-workshop-data-paged" + KeyQuery();
  request.headers = PostHeaders();
  request.body = Dump(body);
  request.timeoutSeconds = RequestTimeoutSeconds;
  request.maxResponseBytes = FileLimits::kWorkshopReplyBytes;

  // tries counts the failures so far, so the request is sent at most MaxRequestRetries + 1 times.
  for (int tries = 0;; ++tries) {
    HttpHandle handle = engine::Http::Send(request);
    while (!handle.isDone()) co_await engine::wait::NextFrame();
    const HttpResponse& response = handle.response();
    Classification c = TryReadWorkshopResponse(response);
    if (c.reply) {
      WorkshopManager* now = WorkshopManager::Instance;
      // An empty list is a valid answer that means there are no more works. The event is not
      // raised then; the page count is updated here, and the placeholder appears only if no card
      // is on show.
      if (!c.reply->data.empty()) {
        OnWorkshopDataLoaded.Invoke(c.reply->data, c.reply->totalPages);
      } else {
        Log::Info("[WorkshopLoader] The server has run out of available works");
        if (now) {
          if (now->GetActiveCards() == 0) now->SetPlaceholder(WorkshopManager::NoContentText, true);
          now->totalPages = c.reply->totalPages;
          now->UpdatePagination();
        }
      }
      co_return;
    }
    Log::Warning("[WorkshopDataLoader] Failed to fetch data (attempt " + std::to_string(tries + 1) +
                 "): " + OutcomeName(OutcomeOf(response)) + " " + response.errorText + " (HTTP " +
                 std::to_string(response.status) + ")");
    Log::Warning("[WorkshopDataLoader] Response: " + response.text());
    if (c.retryable && tries < MaxRequestRetries) {
      // The pause grows with each failure: one RetryDelaySeconds after the first, two after the
      // second. It runs in real time, so a paused game does not hold it up.
      co_await engine::wait::SecondsRealtime((tries + 1) * RetryDelaySeconds);
      // A newer request replaced this one while it waited.
      if (!lastFilters || *lastFilters != key) co_return;
      continue;
    }
    // The remembered filters are dropped after the final failure. Otherwise the player's next
    // attempt with the same filters would be skipped as a repeat.
    ResetRequestDedup();
    std::optional<std::string> reason;
    // The technical code goes below the reason in smaller type, for example "Error: HTTP 429".
    // Without a reason, no code is passed either.
    if (c.reason) reason = *c.reason + "\n<size=70%>" + GetErrorCode(response) + "</size>";
    if (WorkshopManager::Instance) WorkshopManager::Instance->SetServerError(true, reason);
    co_return;
  }
}

engine::Routine WorkshopDataLoader::FetchWorkshopPages() {
  WorkshopManager* m = WorkshopManager::Instance;
  if (!m) co_return;
  HttpHandle handle = engine::Http::Send({.method = "POST",
                                          .url = baseUrl + "/get-workshop-pages" + KeyQuery(),
                                          .headers = PostHeaders(),
                                          .body = Dump(FilterBody(*m, false)),
                                          .timeoutSeconds = RequestTimeoutSeconds,
                                          .maxResponseBytes = FileLimits::kWorkshopReplyBytes});
  while (!handle.isDone()) co_await engine::wait::NextFrame();
  const HttpResponse& r = handle.response();
  // A failed page count is only logged, and the paging on screen keeps its earlier values.
  if (OutcomeOf(r) != Outcome::Completed) {
    Log::Warning("[WorkshopPageLoader] Failed to fetch pages: " + ErrorText(r));
    co_return;
  }
  auto reply = engine::Records::FromJson<WorkshopPageResponse>(r.text());
  if (!reply) {
    Log::Warning("[WorkshopPageLoader] JSON Parsing Error: " + reply.error());
    Log::Warning("[WorkshopPageLoader] Raw Response: " + r.text());
    co_return;
  }
  // Asks for the manager anew, since the pointer taken before the wait may no longer be valid.
  if (WorkshopManager* now = WorkshopManager::Instance) {
    now->totalPages = reply->totalPages;
    now->UpdatePagination();
  }
}

engine::Routine WorkshopDataLoader::FetchTagsData() {
  HttpHandle handle = engine::Http::Send({.method = "POST",
                                          .url = baseUrl + "/fetch-tags-data" + KeyQuery(),
                                          .headers = PostHeaders(),
                                          .timeoutSeconds = RequestTimeoutSeconds,
                                          .maxResponseBytes = FileLimits::kWorkshopReplyBytes});
  while (!handle.isDone()) co_await engine::wait::NextFrame();
  const HttpResponse& r = handle.response();
  if (OutcomeOf(r) != Outcome::Completed) {
    Log::Warning("[TagsLoader] Failed to fetch tags: " + ErrorText(r));
    co_return;
  }
  // Parsing does not throw here. Broken JSON yields a value that is not an array and so gets the
  // same error text as a wrong shape.
  Json json = Json::parse(r.text(), nullptr, false);
  std::vector<Tag> tags;
  std::string error = json.is_array() ? "" : "the answer is not a list of tags";
  if (json.is_array()) {
    for (const Json& entry : json) {
      auto tag = engine::Records::FromJsonValue<Tag>(entry);
      // The first bad tag ends the loop and the whole list is dropped, so the manager gets either
      // all tags or none.
      if (!tag) {
        error = tag.error();
        break;
      }
      tags.push_back(*tag);
    }
  }
  if (!error.empty()) {
    Log::Warning("[TagsLoader] JSON Parsing Error: " + error);
    co_return;
  }
  if (WorkshopManager::Instance) WorkshopManager::Instance->LoadTags(tags);
}

engine::Routine WorkshopDataLoader::FetchSettings() {
  HttpHandle handle = engine::Http::Send({.method = "POST",
                                          .url = baseUrl + "/fetch-workshop-settings" + KeyQuery(),
                                          .headers = PostHeaders(),
                                          .timeoutSeconds = RequestTimeoutSeconds,
                                          .maxResponseBytes = FileLimits::kWorkshopReplyBytes});
  while (!handle.isDone()) co_await engine::wait::NextFrame();
  const HttpResponse& r = handle.response();
  if (OutcomeOf(r) != Outcome::Completed) {
    // The server's own answer says more than the status, so it is logged if there is one.
    Log::Warning("[Workshop] Failed to fetch settings: " + (r.body.empty() ? ErrorText(r) : r.text()));
    co_return;
  }
  auto settings = engine::Records::FromJson<WorkshopSettings>(r.text());
  if (!settings) {
    Log::Warning("[Workshop] Settings JSON Parsing Error: " + settings.error());
    co_return;
  }
  if (WorkshopManager::Instance) WorkshopManager::Instance->InitializeSettings(*settings);
}

// Calls onLoaded only with a parsed profile. Failures go to the log alone, so the caller must not
// count on an answer.
engine::Routine WorkshopDataLoader::FetchAuthorProfile(std::string author,
                                                       std::function<void(const AuthorProfile&)> onLoaded) {
  HttpHandle handle =
      engine::Http::Send({.method = "GET",
                          .url = baseUrl + "/fetch-author-profile?author=" + engine::Http::EscapeQuery(author),
                          .headers = {{"X-Client-Version", ClientVersion}},
                          .timeoutSeconds = RequestTimeoutSeconds,
                                          .maxResponseBytes = FileLimits::kWorkshopReplyBytes});
  while (!handle.isDone()) co_await engine::wait::NextFrame();
  const HttpResponse& r = handle.response();
  if (!r.ok()) {
    Log::Warning("[AuthorProfile] Failed to fetch profile: " + ErrorText(r));
    Log::Warning("[AuthorProfile] Response: " + r.text());
    co_return;
  }
  auto profile = engine::Records::FromJson<AuthorProfile>(r.text());
  if (!profile) {
    Log::Warning("[AuthorProfile] JSON Parsing Error: " + profile.error());
    Log::Warning("[AuthorProfile] Raw Response: " + r.text());
    co_return;
  }
  if (onLoaded) onLoaded(*profile);
}

engine::Routine WorkshopDataLoader::SendIncrementDownloadsRequest(int32_t contentId) {
  Json body = Json::object();
  body["id"] = contentId;
  HttpHandle handle = engine::Http::Send({.method = "POST",
                                          .url = baseUrl + "/increment-downloads" + KeyQuery(),
                                          .headers = PostHeaders(),
                                          .body = Dump(body),
                                          .timeoutSeconds = RequestTimeoutSeconds,
                                          .maxResponseBytes = FileLimits::kWorkshopReplyBytes});
  while (!handle.isDone()) co_await engine::wait::NextFrame();
  const HttpResponse& r = handle.response();
  if (!r.ok()) {
    Log::Warning("Error incrementing downloads: " + ErrorText(r));
    Log::Warning("Server response: " + r.text());
    co_return;
  }
  // Looked up again because two reports for the same work may have been under way together, and
  // the id should be listed once.
  if (std::find(downloadedWorks.begin(), downloadedWorks.end(), contentId) == downloadedWorks.end())
    downloadedWorks.push_back(contentId);
}

// Downloads one file of a work, checks it, writes it to the folder for its type and registers it
// with the scene and the installs page. The item is copied and the card and bar are held as Refs,
// because the download spans many frames and the page may close before it ends.
engine::Routine WorkshopDataLoader::DownloadFile(WorkshopItem item, int fileID, std::string type,
                                                 std::string extension, engine::Ref<WorkshopCard> card,
                                                 engine::Ref<engine::Slider> progressBar, int totalFiles) {
  std::string folder = FolderForType(type);
  // The range test must come first, since the later tests index into item.files. The last one
  // requires the type derived from the file's extension to match the requested type, which also
  // chose the folder.
  bool valid = fileID >= 0 && fileID < static_cast<int>(item.files.size()) &&
               WorkshopManager::IsValidEntry(item.files[fileID]) &&
               WorkshopManager::DefineFileType(WorkshopManager::ExtensionOf(item.files[fileID].fileName)) == type;
  std::optional<std::string> target;
  // LocalPath can refuse a name by returning nothing, which then ends the install in the same way
  // as an invalid entry.
  if (valid) target = WorkshopManager::LocalPath(folder, item.files[fileID].fileName);
  if (!target) {
    Log::Warning("[Workshop] Invalid file entry at index " + std::to_string(fileID) + " for item " +
                 std::to_string(item.id));
    // No file can come of it, so the page must not wait for one.
    if (WorkshopManager::Instance) WorkshopManager::Instance->OnFileInstallFailed();
    co_return;
  }
  const WorkshopFile& file = item.files[fileID];
  Json body = Json::object();
  body["fileUrl"] = file.filePath;
  HttpHandle handle = engine::Http::Send({.method = "POST",
                                          .url = baseUrl + "/fetch-workshop-file" + KeyQuery(),
                                          .headers = PostHeaders(),
                                          .body = Dump(body),
                                          .timeoutSeconds = FileDownloadTimeoutSeconds,
                                          .maxResponseBytes = DownloadCap(file.fileName)});
  // At least 1, because the progress sums below divide by it.
  float files = static_cast<float>(std::max(1, totalFiles));
  // Starts from the progress already shown, so a further file of the same install carries on from
  // there.
  float shown = WorkshopManager::Instance ? WorkshopManager::Instance->totalProgress : 0.0f;
  // The bar eases toward the transfer's share of the whole install, so it never jumps.
  while (!handle.isDone() || shown < 1.0f) {
    // With four files and half of this one received, the goal is 0.5 / 4 = 0.125, and the bar
    // moves by at most 3 / 4 = 0.75 per second. After the transfer the goal is 1, and the loop
    // goes on until the bar gets there, so the file is handled only once the bar is full. Unscaled
    // time keeps it moving while the game is paused.
    float goal = handle.isDone() ? 1.0f : handle.downloadProgress() / files;
    shown = engine::Mathf::MoveTowards(shown, goal, 3.0f / files * engine::Time::unscaledDeltaTime());
    if (WorkshopManager::Instance) WorkshopManager::Instance->totalProgress = shown;
    if (progressBar) progressBar->SetValue(shown);
    co_await engine::wait::NextFrame();
  }
  const HttpResponse& r = handle.response();
  WorkshopManager* m = WorkshopManager::Instance;
  if (!r.ok()) {
    Log::Warning("[FileDownloader] Failed to download file: " + ErrorText(r));
    if (m) m->OnFileInstallFailed();
    co_return;
  }
  // A file the game cannot read is refused before it is written, so nothing of it stays
  // in the content folders to fail at every later start.
  if (engine::Status readable = WorkshopManager::CheckInstallable(type, r.text()); !readable) {
    Log::Warning("[FileDownloader] Refused " + file.fileName + ": " + readable.error());
    if (m) m->OnFileInstallFailed(WorkshopManager::RefusedText);
    co_return;
  }
  try {
    engine::Files::CreateDirectory(folder);
    // Written beside and renamed over, so a cut-off write never leaves half a file.
    engine::Status written = engine::Files::WriteAtomic(*target, std::span<const uint8_t>(r.body));
    if (!written) throw std::runtime_error(written.error());
    // The manager is told after the write because it is given the path of the finished file. It
    // can still refuse the file, and then the registration is undone before the file itself is
    // deleted.
    if (m)
      if (engine::Status taken = m->OnFilesInstalled(*target, type); !taken) {
        // What the scene could not list goes again, and the page says the install failed.
        m->HandleWorkUninstall(type, *target, std::nullopt);
        engine::Files::Delete(*target);
        Log::Error("[FileDownloader] Error saving file: " + taken.error());
        m->OnFileInstallFailed(WorkshopManager::RefusedText);
        co_return;
      }
    // Reached only with the file in place, so refused or failed downloads are not counted. The
    // card's id is used while the card exists, otherwise the id of the copied item.
    IncrementDownloads(card ? card->itemData.id : item.id);
    WorkshopInstallsManager* installs = WorkshopInstallsManager::Instance;
    // A card is added only to an installs list that has already been built.
    if (installs && installs->isCardsLoaded) {
      WorkshopInstallsManager::WorkshopInstalledData installed;
      // The shown name drops the extension, so "car.map" appears as "car".
      installed.name = std::filesystem::path(file.fileName).stem().string();
      // Null if the card is gone or its cover never appeared.
      installed.textureSprite = card ? card->coverSprite() : nullptr;
      // A size text that cannot be parsed counts as 0 bytes, and the card is still added.
      int64_t size = Utility::ParseFileSize(file.fileSize).value_or(0);
      installs->LoadCard(installed, extension, size, std::filesystem::path(*target).filename().string(), *target);
      // LoadCard has counted the size already; this only rewrites the total.
      installs->UpdateSpaceUsed(0);
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("[FileDownloader] Error saving file: ") + e.what());
  }
}

}  // namespace game
