/*
 * Downloads a JSON settings document and hands it to callers through a callback. Awake must run
 * first, because it completes the address and registers the object as the active settings source.
 * GetServerSettings answers from the static copy when it can and otherwise starts Fetch, which
 * stores a parsed document before reporting success.
 */
#include "game/shell/ServerDataLoader.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "game/core/FileLimits.h"

namespace game {

namespace {
// Registered during static initialisation, so that a runtime reset drops the stored answer and the
// static pointers, which would otherwise outlive it.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  ServerDataLoader::Instance = nullptr;
  ServerSettingsSource::active = nullptr;
  ServerDataLoader::isGotRequestFromServer = false;
  ServerDataLoader::settings.reset();
}, true);

// A body counts as the document only when it is a JSON object of the record.
std::shared_ptr<ServerSettings> ParseSettings(const std::string& body) {
  // Looks past leading white space for an opening brace, so bodies such as "null" or "[1]" are
  // refused before parsing. The cast is needed because std::isspace is undefined for negative char
  // values.
  size_t start = 0;
  while (start < body.size() && std::isspace(static_cast<unsigned char>(body[start]))) ++start;
  if (start == body.size() || body[start] != '{') return nullptr;
  auto record = engine::Records::FromJson<ServerSettings>(body);
  return record ? std::make_shared<ServerSettings>(*record) : nullptr;
}

void Answer(const ServerDataLoader::Callback& callback, const ServerSettings* settings, bool isSuccess) {
  if (callback) callback(settings, isSuccess);
}
}  // namespace

void ServerDataLoader::Awake() {
  if (Instance && Instance != this) {
    Destroy(gameObject());
    return;
  }
  // Done after the duplicate check and once per object, since it rewrites settingsUrl in place and
  // a second pass would add the key to an already extended address.
  settingsUrl = engine::Http::WithQuery(settingsUrl, {{"api_key", apiKey}});
  Instance = this;
  ServerSettingsSource::active = this;
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void ServerDataLoader::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (ServerSettingsSource::active == this) ServerSettingsSource::active = nullptr;
}

void ServerDataLoader::GetServerSettings(Callback callback) {
  // Tested before the stored copy, so an offline caller gets null and false even after an earlier
  // success.
  if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
    engine::Log::Info("[ServerDataLoader] Connection Error.");
    Answer(callback, nullptr, false);
    return;
  }
  if (isGotRequestFromServer && settings) {
    engine::Log::Info("[ServerDataLoader] Settings was already loaded. Using loaded data.");
    Answer(callback, settings.get(), true);
    return;
  }
  engine::Log::Info("[ServerDataLoader] Getting server settings.");
  StartCoroutine(Fetch(std::move(callback)));
}

engine::Routine ServerDataLoader::Fetch(Callback callback) {
  // The engine's request time-out stays on, so a stalled server still ends in an answer.
  engine::HttpHandle request = engine::Http::Send({.url = settingsUrl, .maxResponseBytes = FileLimits::kServerSettingsBytes});
  auto done = [request] { return request.isDone(); };
  co_await engine::wait::Until(done);
  const engine::HttpResponse& response = request.response();
  if (!response.ok()) {
    // A server that answered with an error status is reported by number, such as "HTTP 404"; a
    // request that got no proper answer is reported by its transport error text.
    std::string error = response.transportOk() ? "HTTP " + std::to_string(response.status) : response.errorText;
    engine::Log::Error("Error downloading settings.json: " + error);
    Answer(callback, nullptr, false);
    co_return;
  }
  std::string body = response.text();
  std::shared_ptr<ServerSettings> parsed = ParseSettings(body);
  if (!parsed) {
    engine::Log::Error("Downloaded settings.json is not valid JSON: " + body);
    Answer(callback, nullptr, false);
    co_return;
  }
  // Stored before the callback runs, so a callback that asks again while online gets this copy.
  // The raw pointer passed on belongs to the static shared pointer, and a later successful fetch
  // can replace it, so callers shouldn't keep it.
  settings = parsed;
  isGotRequestFromServer = true;
  Answer(callback, settings.get(), true);
  engine::Log::Info("[ServerDataLoader] Server settings loaded successfully.");
}

}  // namespace game
#include "game/core/FileLimits.h"
