#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/io/Record.h"
#include "engine/net/HttpResponse.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/ui/Slider.h"
#include "game/online/WorkshopItem.h"

namespace game {

class WorkshopCard;

// The only component that talks to the workshop service: pages of works, the page
// count, tags, the workshop settings, author profiles, file downloads and the download
// counter. Every call is a routine that polls its request over frames; results go to
// the window's WorkshopManager.
class WorkshopDataLoader : public engine::Behaviour {
 public:
  struct WorkshopResponse {
    std::vector<WorkshopItem> data;
    int32_t totalPages = 0;
    int32_t lastIndex = 0;
    BRELLOW_RECORD(WorkshopResponse, data, totalPages, lastIndex)
  };
  struct WorkshopPageResponse {
    int32_t totalPages = 0;
    BRELLOW_RECORD(WorkshopPageResponse, totalPages)
  };
  struct Tag {
    int32_t id = 0;
    std::string name;
    bool enabled = false;
    bool priority = false;
    BRELLOW_RECORD(Tag, id, name, enabled, priority)
  };
  struct WorkshopSettings {
    std::string label;
    std::string msg;
    bool isMsgCanBeClosed = false;
    int32_t installsForAd = 0;
    int32_t adCooldown = 0;
    int32_t defaultSorting = 0;
    bool compareVersion = false;
    BRELLOW_RECORD(WorkshopSettings, label, msg, isMsgCanBeClosed, installsForAd, adCooldown, defaultSorting,
                   compareVersion)
  };

  // How a finished page request is read: the reply on success, else the words for the
  // player (none keeps the panel's own text) and whether another try may help.
  struct Classification {
    std::optional<WorkshopResponse> reply;
    std::optional<std::string> reason;
    bool retryable = false;
  };

  static constexpr double RequestTimeoutSeconds = 15;
  static constexpr double FileDownloadTimeoutSeconds = 120;
  static constexpr double CoverTimeoutSeconds = 30;
  static constexpr int MaxRequestRetries = 2;
  static constexpr double RetryDelaySeconds = 1.5;
  static constexpr const char* BlockedReason =
      "The connection was blocked on the way to the server.\nThis can happen with a VPN or on some networks - try "
      "another one.";
  static constexpr const char* ClientVersion = "2";

  // Deployment configuration, filled by the window's builder from the settings.
  std::string baseUrl;
  std::string apiKey;

  engine::Event<const std::vector<WorkshopItem>&, int> OnWorkshopDataLoaded;
  std::vector<int32_t> downloadedWorks;
  std::optional<std::string> lastFilters = std::string();
  std::vector<int32_t> lastCachedIds;
  bool lastShowFeatured = false;
  bool lastSearchByAuthor = false;
  bool isLoaderInitialized = false;

  static void Reflect(engine::ComponentType& t);

  void InitializeLoader();
  void LoadWorkshopPage(int itemsToLoad);
  void GetPages();
  void LoadAuthorProfile(const std::string& author, std::function<void(const AuthorProfile&)> onLoaded);
  void DownloadFilesFromServer(const WorkshopItem& item, int fileID, const std::string& type,
                               const std::string& extension, WorkshopCard* card, engine::Slider* progressBar,
                               int totalFiles);
  void IncrementDownloads(int32_t contentId);
  void ResetRequestDedup();

  // Reading of a finished page request, by the outcome of the transfer.
  static Classification TryReadWorkshopResponse(const engine::HttpResponse& response);
  // "Error: HTTP <status>" when a status came back, else "Error: " + the transport error.
  static std::string GetErrorCode(const engine::HttpResponse& response);
  // The filter key that tells two page requests apart.
  static std::string FilterKey(const std::string& types, const std::string& tags, const std::string& keyword,
                               bool searchByAuthor, const std::string& sortBy);
  // The folder a downloaded file of this content type goes into.
  static std::string FolderForType(const std::string& type);

 private:
  engine::Routine FetchWorkshopData(int itemsToLoad, std::vector<int32_t> cachedIds);
  engine::Routine FetchWorkshopPages();
  engine::Routine FetchTagsData();
  engine::Routine FetchSettings();
  engine::Routine FetchAuthorProfile(std::string author, std::function<void(const AuthorProfile&)> onLoaded);
  engine::Routine DownloadFile(WorkshopItem item, int fileID, std::string type, std::string extension,
                               engine::Ref<WorkshopCard> card, engine::Ref<engine::Slider> progressBar, int totalFiles);
  engine::Routine SendIncrementDownloadsRequest(int32_t contentId);

  std::string KeyQuery() const;
  static engine::HttpHeaders PostHeaders();
  // Without a server address nothing is asked; the workshop says so instead.
  bool HasServer() const;
};

}  // namespace game
