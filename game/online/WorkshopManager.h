#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/AudioManager.h"
#include "game/core/DialogueManager.h"
#include "game/core/ModItemData.h"
#include "game/online/WorkshopCard.h"
#include "game/online/WorkshopClickableName.h"
#include "game/online/WorkshopDataLoader.h"
#include "game/online/WorkshopItem.h"
#include "game/online/WorkshopSearch.h"

namespace game {

// The controller of the workshop window: browsing held works with client-side filters
// and a server-side sort, pages of works with their page bar, the tag row, the server's
// settings and notice, the window's pages, and the page of one work with its install and
// uninstall. Every fade and delay runs in real time, so the window works while the game
// is paused.
class WorkshopManager : public engine::Behaviour {
 public:
  struct WorkshopTag {
    int32_t id = 0;
    std::string name;
    engine::Ref<engine::Toggle> toggle;
  };
  using CachedItem = std::pair<WorkshopItem, engine::Ref<WorkshopCard>>;

  static inline WorkshopManager* Instance = nullptr;
  static constexpr int maxVisiblePages = 5;
  static constexpr const char* WaitingText = "Waiting for server response\nto load works";
  static constexpr const char* NoContentText = "No content found\nmatching your query\n:(";
  static constexpr const char* NoServerText = "No workshop server is set";

  int itemsPerPage = 20;
  int currentPage = 1;
  int totalPages = 1;
  std::vector<int32_t> cachedIds;
  // The card cache in the order works arrived.
  std::vector<CachedItem> cachedItems;
  std::vector<engine::Ref<WorkshopCard>> activeCards;
  std::vector<WorkshopTag> loadedTags;
  std::string currentSortBy;
  bool showOnlyFeatured = false;
  bool searchByAuthor = false;
  bool isChangedFilters = false;
  bool isLoadPageCooldown = false;
  bool isWorkshopLoaded = false;
  bool isInstallingFile = false;
  int currentInstalls = 0;
  int installsToAd = 2;
  std::optional<WorkshopDataLoader::WorkshopSettings> currentSettings;
  float totalProgress = 0.0f;
  engine::Ref<WorkshopCard> selectedCard;

  // ---- The window's controls.
  engine::Ref<WorkshopDataLoader> dataLoader;
  engine::Ref<engine::Toggle> modsToggle;
  engine::Ref<engine::Toggle> savesToggle;
  engine::Ref<engine::Toggle> mapsToggle;
  engine::Ref<engine::Toggle> featuredToggle;
  engine::Ref<engine::Dropdown> searchTypeDropdown;
  engine::Ref<WorkshopSearch> searcher;
  engine::Ref<engine::Transform> contentPanel;
  engine::Ref<engine::Text> placeholderText;
  engine::Ref<engine::GameObject> cardTemplate;
  engine::Ref<engine::CanvasGroup> worksGroup;
  engine::Ref<engine::ScrollRect> worksScroll;
  engine::Ref<engine::Transform> pageBar;
  engine::Ref<engine::GameObject> pageButtonTemplate;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> previousButton;
  engine::Ref<engine::Transform> tagRow;
  engine::Ref<engine::GameObject> tagTemplate;
  engine::Ref<engine::GameObject> connectionErrorPanel;
  engine::Ref<engine::GameObject> serverErrorPanel;
  engine::Ref<engine::CanvasGroup> loadingGroup;
  engine::Ref<engine::Slider> loadingSlider;
  engine::Ref<engine::GameObject> mainPage;
  engine::Ref<engine::GameObject> installsPage;
  engine::Ref<engine::GameObject> faqPage;
  engine::Ref<engine::GameObject> mainPageButton;
  engine::Ref<engine::GameObject> installsPageButton;
  engine::Ref<engine::Button> helpButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::CanvasGroup> closeButtonGroup;
  engine::Ref<engine::Text> mainLabel;
  // The window scaled open and shut, its faded background and the canvas it lives on.
  engine::Ref<engine::Transform> window;
  engine::Ref<engine::CanvasGroup> background;
  engine::Ref<engine::GameObject> workshopCanvas;
  engine::Ref<DialogueManager> dialogue;
  engine::Ref<AudioManager> audioManager;

  // ---- The work page.
  engine::Color authorColor{0.4f, 0.75f, 1.0f, 1.0f};
  engine::Ref<engine::GameObject> workPage;
  engine::Ref<engine::GameObject> noSelectionPlaceholder;
  engine::Ref<engine::Text> workTitleText;
  engine::Ref<engine::Text> workAuthorText;
  engine::Ref<WorkshopClickableName> workClickableName;
  engine::Ref<engine::Text> workTypeText;
  engine::Ref<engine::Text> workTagsText;
  engine::Ref<engine::Text> workDescriptionText;
  engine::Ref<engine::Text> workFilesText;
  engine::Ref<engine::Image> workCoverImage;
  engine::Ref<engine::ScrollRect> workScroll;
  std::vector<engine::Ref<engine::RectTransform>> layoutsToRebuild;
  engine::Ref<engine::Button> installButton;
  engine::Ref<engine::CanvasGroup> installGroup;
  engine::Ref<engine::Button> uninstallButton;
  engine::Ref<engine::CanvasGroup> uninstallGroup;
  engine::Ref<engine::Text> informationText;
  engine::Ref<engine::CanvasGroup> informationGroup;
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::CanvasGroup> progressGroup;
  engine::Ref<engine::GameObject> adWarning;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // ---- Browsing.
  void SetFilterType(int type);
  void SetFeatured(bool value);
  void SetSearchByAuthor(bool value);
  void ApplyFilters();
  void OpenMainPage();
  void OpenInstallsPage();
  void OpenFAQPage();
  void CloseWorkshop();
  void PlayClickSound();
  void SetTotalPages(int pages);
  void LoadDataFromServer(const std::vector<WorkshopItem>& items, int reportedPages);
  void LoadTags(const std::vector<WorkshopDataLoader::Tag>& preloadedTags);
  void InitializeSettings(const WorkshopDataLoader::WorkshopSettings& data);
  void SetServerError(bool value, const std::optional<std::string>& reason);
  void SetPlaceholder(const std::string& text, bool value);
  void UpdatePagination();
  int GetActiveCards() const { return static_cast<int>(activeCards.size()); }
  bool CheckInternetConnection();
  std::string GetCurrentFilters() const;
  std::string GetCurrentTags() const;
  void ApplySearch(bool isClearedInput);
  void ShowAuthorWorks(const std::string& author);
  void ResetAuthorSearch();
  void SetCloseButtonActive(bool value);
  void LoadWorkshop();
  void UpdateUI(bool transition);
  void LoadPage(int page, bool transition);
  void ChangePage(int direction);
  void OnPageButtonClicked(int page);
  void UpdatePageButtons(std::optional<bool> enabled);
  bool AreAllCoversLoaded() const;
  void ClearCachedCards();
  void ResetFilters();
  void SyncSortDropdown(const std::string& sortBy);
  // The keyword given to the server: the search box in lower case, or "" when blank.
  std::string CurrentKeyword() const;

  // ---- The work page, install and uninstall.
  void SelectWork(WorkshopCard* card);
  void TryInstallWork();
  void InstallWork(bool checkVersion);
  void UninstallWork();
  // Hands a written file to the open scene's lists and, when they took it, shows the
  // success; an error when the file could not be read or listed.
  engine::Status OnFilesInstalled(const std::string& path, const std::string& type);
  // The failure display, with `text` for a work that arrived but cannot be installed.
  void OnFileInstallFailed(const std::string& text = FailedText);
  // Whether downloaded content of that type is a file this game can read and list.
  static engine::Status CheckInstallable(const std::string& type, const std::string& text);
  static constexpr const char* FailedText = "Download failed :(\nCheck your connection and try again";
  static constexpr const char* RefusedText = "Install failed :(\nThis work cannot be read by the game";
  void HandleWorkUninstall(const std::string& type, const std::string& path,
                           const std::optional<ModItemData>& installedData);
  bool isReadyToAdvertisement() const { return currentInstalls >= installsToAd - 1; }
  std::string GetTagNamesByID(const std::vector<std::string>& tagIDs) const;
  static std::string ConnectFilesToText(const std::vector<WorkshopFile>& files);
  // The local file of a work file: the folder of its extension and the server name made
  // a plain file name ("_" read as a space) that stays inside that folder; none when no
  // such name can be made.
  static std::optional<std::string> GetPathByExtension(const WorkshopFile& file);
  static std::optional<std::string> LocalPath(const std::string& folder, const std::string& serverFileName);
  static std::string DefineFileType(const std::string& extension);
  static std::string ExtensionOf(const std::string& path);
  // A file entry the page can install: a name and a server path of one of the kinds the
  // game reads, both of the same kind.
  static bool IsValidEntry(const WorkshopFile& file);

 private:
  bool IsItemFiltered(const WorkshopItem& item) const;
  bool isItemTagged(const WorkshopItem& item) const;
  bool MatchesSearch(const WorkshopItem& item) const;
  void ReloadSortedFromStart();
  void CreatePageButton(int page, bool isCurrent);
  void CreateEllipsis();
  void ClosePagesAndButtons();
  engine::Routine AnimateLoadingSlider(float duration);
  engine::Routine WaitForCovers();
  void ShowSettingsNotice();
  static void RequestRewardedAd();
  static void SetRewardedCooldown(float seconds);
  void ShowAdWarningIfDue();
  void HandleInstalledFile(const std::string& path, const std::string& type, const std::string& text);
  void ShowInformation(const std::string& text);
  // An information dialogue with `positive` and "Cancel", both with the click sound.
  void Ask(const std::string& text, const std::string& positive, std::function<void()> onPositive);

  std::optional<std::string> serverErrorDefault_;
  engine::Coroutine coversRoutine_;
  engine::TweenHandle cooldownTween_;
  // The uninstall button's late fade-in after an install; an uninstall started before it
  // runs cancels it, or it would replace the uninstall's fade and never let it finish.
  engine::TweenHandle uninstallReveal_;
  bool pagePending_ = false;
};

}  // namespace game
