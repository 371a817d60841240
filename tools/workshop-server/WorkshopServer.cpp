#include "tools/workshop-server/WorkshopServer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace workshopserver {

namespace {

using engine::Json;
using game::WorkshopItem;

// The catalogue of a folder is small; a larger file is not one of ours.
constexpr uint64_t kCatalogueBytes = uint64_t{16} << 20;
constexpr uint64_t kStoredFileBytes = uint64_t{256} << 20;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void Reply(httplib::Response& res, int status, const std::string& body, const char* type = "application/json") {
  res.status = status;
  res.set_content(body, type);
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
  Reply(res, status, Json{{"error", why}}.dump());
}

// The body of a POST as JSON; an empty body reads as an empty object.
template <typename T>
std::string ArrayJson(const std::vector<T>& records) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  Json out = Json::array();
  for (const T& record : records) out.push_back(engine::Records::ToJsonValue(record));
  return out.dump();
}

Json BodyOf(const httplib::Request& req) {
  if (req.body.empty()) return Json::object();
  // With exceptions off, malformed text gives a discarded value that is not an object. Callers
  // therefore test is_object() before they read any field.
  return Json::parse(req.body, nullptr, false);
}

// Accepts an array of strings or a single string, each of which may hold several names joined by
// commas. Empty parts and "all" are dropped, so "mod,,save" gives two names and "all" gives an
// empty list, which Matches takes as no filter. Other JSON kinds also give an empty list.
std::vector<std::string> Types(const Json& value) {
  std::vector<std::string> out;
  auto add = [&out](const std::string& joined) {
    size_t start = 0;
    // The start may equal the length after a trailing comma; substr then returns an empty part and
    // the loop ends.
    while (start <= joined.size()) {
      size_t comma = joined.find(',', start);
      std::string part = joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!part.empty() && part != "all") out.push_back(part);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  };
  if (value.is_array()) {
    for (const Json& v : value)
      if (v.is_string()) add(v.get<std::string>());
  } else if (value.is_string()) {
    add(value.get<std::string>());
  }
  return out;
}

struct Query {
  std::vector<std::string> types;
  std::vector<std::string> tags;
  std::string keyword;
  bool searchByAuthor = false;
  bool onlyFeatured = false;
  std::string sortBy;
};

// The body must be an object, because value() throws on anything else; both callers check that
// first. Missing fields fall back to defaults that filter nothing out.
Query QueryOf(const Json& body) {
  Query q;
  q.types = Types(body.value("types", Json()));
  std::string tags = body.value("tags", std::string("all"));
  // The tags arrive as one string, so wrapping it as JSON lets the same splitter handle it.
  for (const std::string& tag : Types(Json(tags))) q.tags.push_back(tag);
  q.keyword = Lower(body.value("keyword", std::string()));
  q.searchByAuthor = body.value("searchByAuthor", false);
  q.onlyFeatured = body.value("onlyFeatured", false);
  q.sortBy = Lower(body.value("sortBy", std::string()));
  return q;
}

// The filters combine: a work must pass each one that is set. Within types or tags a single hit is
// enough, so tags "1,3" accept a work that has either. The keyword was lowered in QueryOf and the
// title or author is lowered here, which makes the search ignore case.
bool Matches(const WorkshopItem& work, const Query& q) {
  if (!q.types.empty() && std::find(q.types.begin(), q.types.end(), work.type) == q.types.end()) return false;
  if (q.onlyFeatured && !work.featured) return false;
  if (!q.tags.empty() && std::none_of(q.tags.begin(), q.tags.end(), [&work](const std::string& tag) {
        return std::find(work.tags.begin(), work.tags.end(), tag) != work.tags.end();
      }))
    return false;
  if (q.keyword.empty()) return true;
  return Lower(q.searchByAuthor ? work.author : work.title).find(q.keyword) != std::string::npos;
}

// "new" puts the latest first (ids grow with time); every other order is by downloads.
std::vector<WorkshopItem> Selected(const std::vector<WorkshopItem>& works, const Query& q) {
  std::vector<WorkshopItem> out;
  for (const WorkshopItem& work : works)
    if (Matches(work, q)) out.push_back(work);
  bool newest = q.sortBy == "new";
  // A stable sort keeps works with equal downloads in catalogue order, so repeated requests see
  // ties in the same order.
  std::stable_sort(out.begin(), out.end(), [newest](const WorkshopItem& a, const WorkshopItem& b) {
    return newest ? a.id > b.id : a.downloads > b.downloads;
  });
  return out;
}

// Rounds up and returns at least one page: 25 works at 20 a page give (25 + 19) / 20 = 2, and no
// works give 1. Raising perPage to 1 avoids a division by zero.
int PagesOf(size_t count, int perPage) {
  perPage = std::max(perPage, 1);
  return std::max(1, static_cast<int>((count + static_cast<size_t>(perPage) - 1) / static_cast<size_t>(perPage)));
}

const char* ContentTypeOf(const std::string& path) {
  std::string ending = Lower(std::filesystem::path(path).extension().string());
  if (ending == ".png") return "image/png";
  if (ending == ".jpg" || ending == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

}  // namespace

WorkshopServer::WorkshopServer(std::filesystem::path worksFolder, std::string apiKey)
    : folder_(std::move(worksFolder)), apiKey_(std::move(apiKey)) {}

// The thread must be joined before the members go, as destroying a joinable std::thread ends the
// program.
WorkshopServer::~WorkshopServer() { Stop(); }

// The failures below return before the thread is created, so Stop then has nothing to join. The
// catalogue can be filled without the mutex for the same reason: no handler runs yet.
engine::Status WorkshopServer::Start(int port) {
  auto text = engine::Files::ReadText(folder_ / kCatalogueFile, kCatalogueBytes);
  if (!text) return engine::Status::Fail("no catalogue in " + folder_.string() + ": " + text.error());
  auto catalogue = engine::Records::FromJson<Catalogue>(*text);
  if (!catalogue) return engine::Status::Fail("unreadable catalogue: " + catalogue.error());
  catalogue_ = std::move(*catalogue);
  Route();
  // One request per connection: a kept-alive connection would hold the stop for its time-out.
  server_.set_keep_alive_max_count(1);
  // Port 0 asks for any free port, and port_ then holds the one obtained. With a fixed port, -1
  // marks a failed bind for the check below.
  if (port == 0) {
    port_ = server_.bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) return engine::Status::Fail("could not listen on 127.0.0.1:" + std::to_string(port));
  // Stop leaves the gate open, so it is closed again before requests can arrive.
  released_ = false;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() only takes effect once the server runs.
  while (!server_.is_running()) std::this_thread::yield();
  return engine::Status::Ok();
}

void WorkshopServer::Stop() {
  // Opening the gate comes first, since a handler still waiting in HoldUntilReleased would delay
  // the join until its limit passed.
  Release();
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::string WorkshopServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void WorkshopServer::SetIntercept(Intercept intercept) {
  std::lock_guard lock(mutex_);
  intercept_ = std::move(intercept);
}

bool WorkshopServer::HoldUntilReleased(std::chrono::milliseconds limit) {
  std::unique_lock lock(gateMutex_);
  // True means the gate was opened, false that the limit passed first. The predicate also covers a
  // Release that came before the wait.
  return gate_.wait_for(lock, limit, [this] { return released_; });
}

void WorkshopServer::Release() {
  {
    std::lock_guard lock(gateMutex_);
    released_ = true;
  }
  gate_.notify_all();
}

int WorkshopServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(path);
  // The count includes requests that were intercepted or refused for their key, because Handle
  // counts before it decides.
  return it == counts_.end() ? 0 : it->second;
}

bool WorkshopServer::KeyAccepted(const httplib::Request& req) const {
  return apiKey_.empty() || (req.has_param("api_key") && req.get_param_value("api_key") == apiKey_);
}

void WorkshopServer::Handle(const httplib::Request& req, httplib::Response& res,
                            const std::function<void(const httplib::Request&, httplib::Response&)>& answer) {
  // The intercept is copied under the lock and called outside it. One that blocks, for instance in
  // HoldUntilReleased, would otherwise stall other requests, RequestCount and SetIntercept.
  Intercept intercept;
  {
    std::lock_guard lock(mutex_);
    ++counts_[req.path];
    intercept = intercept_;
  }
  // An intercept that returns true has dealt with the reply itself, so neither the key check nor
  // the normal answer runs.
  if (intercept && intercept(req, res)) return;
  if (req.path != "/fetch-author-profile" && !KeyAccepted(req)) return Refuse(res, 403, "wrong api key");
  answer(req, res);
}

void WorkshopServer::Route() {
  auto route = [this](bool post, const char* path, std::function<void(const httplib::Request&, httplib::Response&)> answer) {
    // The answer is captured by value because the handler outlives this call to Route.
    auto handler = [this, answer](const httplib::Request& req, httplib::Response& res) { Handle(req, res, answer); };
    if (post) {
      server_.Post(path, handler);
    } else {
      server_.Get(path, handler);
    }
  };
  route(true, "/fetch-workshop-data-paged", [this](auto& req, auto& res) { AnswerPage(req, res); });
  route(true, "/get-workshop-pages", [this](auto& req, auto& res) { AnswerPageCount(req, res); });
  // Tags, settings and arts are read without the mutex, as the handlers change only the works.
  route(true, "/fetch-tags-data", [this](auto&, auto& res) { Reply(res, 200, ArrayJson(catalogue_.tags)); });
  route(true, "/fetch-workshop-settings",
        [this](auto&, auto& res) { Reply(res, 200, engine::Records::ToJson(catalogue_.settings)); });
  route(false, "/fetch-author-profile", [this](auto& req, auto& res) { AnswerProfile(req, res); });
  route(true, "/fetch-workshop-file", [this](auto& req, auto& res) { AnswerFile(req, res); });
  route(true, "/increment-downloads", [this](auto& req, auto& res) { AnswerIncrement(req, res); });
  route(false, content::kCoverPath, [this](auto& req, auto& res) { AnswerStoredFile(req.get_param_value("coverPath"), res); });
  route(false, content::kSettingsPath, [](auto&, auto& res) {
    Reply(res, 200, Json{{"isWeeklyArtsActive", true}, {"isWebsiteWithModsActive", true}, {"isReturnedToGP", false}}.dump());
  });
  route(false, content::kArtsListPath, [this](auto&, auto& res) { Reply(res, 200, ArrayJson(catalogue_.arts)); });
  route(false, content::kArtImagePath,
        [this](auto& req, auto& res) { AnswerStoredFile("arts/" + req.get_param_value("image"), res); });
}

// Pages by what the client already holds, not by a page number: the reply has the first works in
// sorted order whose ids are not in cachedIds. With 25 matches, 20 of them held and 20 wanted, it
// carries the remaining 5.
void WorkshopServer::AnswerPage(const httplib::Request& req, httplib::Response& res) {
  Json body = BodyOf(req);
  if (!body.is_object()) return Refuse(res, 400, "the body is not a JSON object");
  Query q = QueryOf(body);
  std::vector<int32_t> held;
  for (const Json& id : body.value("cachedIds", Json::array()))
    if (id.is_number_integer()) held.push_back(id.get<int32_t>());
  // The clamp turns a negative count into an empty reply and caps a large one at 100. itemsPerPage
  // does not limit the reply; it only feeds the page count.
  int wanted = std::clamp(body.value("itemsCount", 20), 0, 100);
  int perPage = body.value("itemsPerPage", 20);
  game::WorkshopDataLoader::WorkshopResponse reply;
  std::vector<WorkshopItem> selected;
  {
    std::lock_guard lock(mutex_);
    // Selected returns copies, so the reply can be built after the lock is released.
    selected = Selected(catalogue_.works, q);
  }
  // Counted over the whole selection, including works the client already holds, so the total does
  // not shrink as it loads more.
  reply.totalPages = PagesOf(selected.size(), perPage);
  for (const WorkshopItem& work : selected) {
    if (static_cast<int>(reply.data.size()) >= wanted) break;
    if (std::find(held.begin(), held.end(), work.id) != held.end()) continue;
    reply.data.push_back(work);
  }
  // This is the number of works in this reply, not a position in the full list.
  reply.lastIndex = static_cast<int32_t>(reply.data.size());
  Reply(res, 200, engine::Records::ToJson(reply));
}

void WorkshopServer::AnswerPageCount(const httplib::Request& req, httplib::Response& res) {
  Json body = BodyOf(req);
  if (!body.is_object()) return Refuse(res, 400, "the body is not a JSON object");
  std::lock_guard lock(mutex_);
  game::WorkshopDataLoader::WorkshopPageResponse reply;
  reply.totalPages = PagesOf(Selected(catalogue_.works, QueryOf(body)).size(), body.value("itemsPerPage", 20));
  Reply(res, 200, engine::Records::ToJson(reply));
}

void WorkshopServer::AnswerProfile(const httplib::Request& req, httplib::Response& res) {
  std::string author = req.get_param_value("author");
  game::AuthorProfile profile;
  profile.author = author;
  std::lock_guard lock(mutex_);
  // The figures are added up afresh for each request, so they include downloads counted since the
  // start. The author's name must match exactly, including case, and one without works gets a 404.
  for (const WorkshopItem& work : catalogue_.works) {
    if (work.author != author) continue;
    ++profile.stats.totalWorks;
    profile.stats.totalDownloads += work.downloads;
    if (work.type == "mod") ++profile.stats.mods;
    if (work.type == "save") ++profile.stats.saves;
    if (work.type == "map") ++profile.stats.maps;
    if (work.featured) ++profile.stats.featuredCount;
  }
  if (profile.stats.totalWorks == 0) return Refuse(res, 404, "no such author");
  Reply(res, 200, engine::Records::ToJson(profile));
}

void WorkshopServer::AnswerFile(const httplib::Request& req, httplib::Response& res) {
  Json body = BodyOf(req);
  // The order matters: contains() guards the lookup, and the string test guards the conversion
  // below.
  if (!body.is_object() || !body.contains("fileUrl") || !body["fileUrl"].is_string())
    return Refuse(res, 400, "no fileUrl");
  AnswerStoredFile(body["fileUrl"].get<std::string>(), res);
}

void WorkshopServer::AnswerIncrement(const httplib::Request& req, httplib::Response& res) {
  Json body = BodyOf(req);
  // An unreadable body or a missing id becomes 0, which ends in the 404 below unless a work has
  // that id.
  int32_t id = body.is_object() ? body.value("id", 0) : 0;
  std::lock_guard lock(mutex_);
  for (WorkshopItem& work : catalogue_.works) {
    if (work.id != id) continue;
    ++work.downloads;
    return Reply(res, 200, Json{{"success", true}}.dump());
  }
  Refuse(res, 404, "no such work");
}

// Only files inside the works folder are served, whatever the request names.
void WorkshopServer::AnswerStoredFile(const std::string& relative, httplib::Response& res) {
  // Normalising first resolves inner steps: "covers/../files/a.png" becomes "files/a.png", while
  // "files/../../a.png" becomes "../a.png" and is refused for its leading "..". The test for an
  // empty path must come before *wanted.begin().
  std::filesystem::path wanted = std::filesystem::path(relative).lexically_normal();
  if (relative.empty() || wanted.is_absolute() || wanted.begin() == wanted.end() || *wanted.begin() == "..")
    return Refuse(res, 404, "no such file");
  auto bytes = engine::Files::ReadBytes(folder_ / wanted, kStoredFileBytes);
  // A failed read gets the same answer as a refused path.
  if (!bytes) return Refuse(res, 404, "no such file");
  res.status = 200;
  res.set_content(std::string(bytes->begin(), bytes->end()), ContentTypeOf(relative));
}

}  // namespace workshopserver
