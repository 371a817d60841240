#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Result.h"
#include "content/scenes/OnlineServices.h"
#include "engine/io/Record.h"
#include "game/online/WeeklyArtsLoader.h"
#include "game/online/WorkshopDataLoader.h"
#include "game/online/WorkshopItem.h"

namespace workshopserver {

// What the works folder lists: its works, the tag row, the workshop settings and the
// weekly arts. Files, covers and pictures lie beside it under the paths the works name.
struct Catalogue {
  std::vector<game::WorkshopItem> works;
  std::vector<game::WorkshopDataLoader::Tag> tags;
  game::WorkshopDataLoader::WorkshopSettings settings;
  std::vector<game::WeeklyArtsLoader::ArtEntry> arts;
  BRELLOW_RECORD(Catalogue, works, tags, settings, arts)
};

// The catalogue file inside a works folder.
inline constexpr const char* kCatalogueFile = "catalogue.json";

// The workshop web API, the settings document and the weekly arts on 127.0.0.1, served
// from a works folder on a thread of its own. With a key set, every request but the
// author profile must carry it as "api_key". Downloads are counted in memory only.
class WorkshopServer {
 public:
  // A test's say over one request before the service answers it: true when it wrote the
  // reply itself. It runs on the server's threads.
  using Intercept = std::function<bool(const httplib::Request&, httplib::Response&)>;

  WorkshopServer(std::filesystem::path worksFolder, std::string apiKey);
  ~WorkshopServer();
  WorkshopServer(const WorkshopServer&) = delete;
  WorkshopServer& operator=(const WorkshopServer&) = delete;

  // Reads the catalogue and starts listening (port 0 takes a free one).
  engine::Status Start(int port = 0);
  void Stop();
  bool running() const { return thread_.joinable(); }
  int port() const { return port_; }
  std::string url() const;

  void SetIntercept(Intercept intercept);
  // For intercepts that must hold their reply: blocks until Release(), Stop() or `limit`.
  bool HoldUntilReleased(std::chrono::milliseconds limit);
  void Release();
  // Requests answered so far, by path.
  int RequestCount(const std::string& path) const;

 private:
  void Route();
  void Handle(const httplib::Request& req, httplib::Response& res,
              const std::function<void(const httplib::Request&, httplib::Response&)>& answer);
  bool KeyAccepted(const httplib::Request& req) const;
  void AnswerPage(const httplib::Request& req, httplib::Response& res);
  void AnswerPageCount(const httplib::Request& req, httplib::Response& res);
  void AnswerProfile(const httplib::Request& req, httplib::Response& res);
  void AnswerFile(const httplib::Request& req, httplib::Response& res);
  void AnswerIncrement(const httplib::Request& req, httplib::Response& res);
  void AnswerStoredFile(const std::string& relative, httplib::Response& res);

  std::filesystem::path folder_;
  std::string apiKey_;
  Catalogue catalogue_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  Intercept intercept_;
  std::map<std::string, int> counts_;
  std::mutex gateMutex_;
  std::condition_variable gate_;
  bool released_ = false;
};

}  // namespace workshopserver
