/*
 * Runs the browsing side of the workshop window: opening and closing it, switching its pages,
 * filtering, and showing works page by page. LoadWorkshop starts the first request, and
 * LoadDataFromServer turns the works it is given into hidden cards in cachedItems. UpdateUI then
 * calls LoadPage, which picks the matching cards for currentPage, shows them, and asks the data
 * loader for more when the page comes up short. Filters handled here only re-read that cache,
 * while a change of sort, featured or author mode empties it and starts again from page one.
 * cachedItems, cachedIds and activeCards describe the same cards, so they have to be cleared
 * together.
 */
#include "game/online/WorkshopManager.h"

#include <algorithm>

#include "engine/net/Network.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/tween/Tweens.h"
#include "game/online/WorkshopCard.h"
#include "game/online/WorkshopFormat.h"
#include "game/online/WorkshopSearch.h"
#include "game/online/WorkshopTween.h"
#include "game/shell/AdvertisementManager.h"

namespace game {

namespace {

using Fx = WorkshopTween;

// Adds the group when the object has none, so the result is null only for a null object and
// callers can fade a page that was set up without one.
engine::CanvasGroup* GroupOf(engine::GameObject* go) {
  if (!go) return nullptr;
  auto* group = go->GetComponent<engine::CanvasGroup>();
  return group ? group : go->AddComponent<engine::CanvasGroup>();
}

// Changes the toggle without running its listeners. Resetting several filters through the ordinary
// setter would start a list refresh for each one.
void SetToggleSilently(engine::Toggle* toggle, bool value) {
  if (toggle) toggle->SetIsOnWithoutNotify(value);
}

// A missing toggle counts as off, so a window without type toggles behaves as if no type were
// chosen.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) { return toggle && toggle->isOn(); }

}  // namespace

// Registers these methods under text names. Whatever calls them by name depends on the string, so
// renaming the C++ method alone does not change the binding, but changing the string does.
void WorkshopManager::Reflect(engine::ComponentType& t) {
  t.Op("SetFilterType", &WorkshopManager::SetFilterType);
  t.Op("SetFeatured", &WorkshopManager::SetFeatured);
  t.Op("SetSearchByAuthor", &WorkshopManager::SetSearchByAuthor);
  t.Op("ApplyFilters", &WorkshopManager::ApplyFilters);
  t.Op("OpenMainPage", &WorkshopManager::OpenMainPage);
  t.Op("OpenInstallsPage", &WorkshopManager::OpenInstallsPage);
  t.Op("OpenFAQPage", &WorkshopManager::OpenFAQPage);
  t.Op("CloseWorkshop", &WorkshopManager::CloseWorkshop);
  t.Op("PlayClickSound", &WorkshopManager::PlayClickSound);
  t.Op("SetTotalPages", &WorkshopManager::SetTotalPages);
  t.Op("TryInstallWork", &WorkshopManager::TryInstallWork);
  t.Op("UninstallWork", &WorkshopManager::UninstallWork);
}

void WorkshopManager::Awake() {
  Instance = this;
  Fx::SetActive(noSelectionPlaceholder.get(), true);
  Fx::SetActive(workPage.get(), false);
  // This also hides the button to the installs page, so the line that shows that button has to
  // come after it.
  ClosePagesAndButtons();
  Fx::SetActive(installsPage.get(), false);
  Fx::SetActive(installsPageButton.get(), true);
  Fx::SetActive(loadingGroup.get(), false);
  Fx::SetActive(serverErrorPanel.get(), false);
  SetPlaceholder(WaitingText, true);
  if (dialogue) dialogue->CloseDialogue();
  // The window starts at zero scale because OnEnable animates it up from whatever scale it has.
  if (window) window->SetLocalScale(engine::Vec3::zero());
  Fx::SetActive(adWarning.get(), false);
  currentInstalls = 0;
  // The first dropdown option is the starting sort. Sort names are held in lower case, which
  // SyncSortDropdown relies on when it compares them.
  if (searchTypeDropdown && !searchTypeDropdown->options.empty())
    currentSortBy = WorkshopFormat::LowerCase(searchTypeDropdown->options.front().text);
}

void WorkshopManager::Start() {
  // The listeners capture a reference and test it before use, so a click that arrives after the
  // manager is gone does nothing.
  engine::Ref<WorkshopManager> self = this;
  if (nextButton) nextButton->onClick += [self] {
    if (self) self->ChangePage(+1);
  };
  if (previousButton) previousButton->onClick += [self] {
    if (self) self->ChangePage(-1);
  };
  // The type toggles do the same work as ApplyFilters: back to page one, mark the filters as
  // changed, rebuild without a fade. ResetFilters sets them silently and so does not come through
  // here.
  for (engine::Toggle* toggle : {modsToggle.get(), savesToggle.get(), mapsToggle.get()}) {
    if (!toggle) continue;
    toggle->onValueChanged += [self](bool) {
      if (!self) return;
      self->currentPage = 1;
      self->isChangedFilters = true;
      self->UpdateUI(false);
    };
  }
}

void WorkshopManager::OnEnable() {
  Fx::Scale(window.get(), {1.1f, 1.1f, 1.0f}, 0.35f);
  if (background) background->alpha = 0.0f;
  Fx::Fade(background.get(), 1.0f, 0.35f);
  if (AudioManager::instance) audioManager = AudioManager::instance;
  // When offline, nothing is loaded and isWorkshopLoaded stays false, so a later enable or
  // OpenMainPage can still make the first load.
  if (!CheckInternetConnection()) return;
  LoadWorkshop();
  // LoadWorkshop does nothing after its first run, so reopening the window while the server error
  // is still up needs its own request here.
  if (Fx::IsActive(serverErrorPanel.get())) {
    Fx::SetActive(serverErrorPanel.get(), false);
    if (dataLoader) {
      dataLoader->InitializeLoader();
      dataLoader->LoadWorkshopPage(itemsPerPage);
    }
  }
}

void WorkshopManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Runs once per manager. The close and help buttons are disabled here and come back only at the
// end of the chain in AnimateLoadingSlider: 2 s of slider, 1 s of fading out the loading group and
// 0.5 s of fading in the main page, about 3.5 s in all.
void WorkshopManager::LoadWorkshop() {
  if (isWorkshopLoaded) return;
  isWorkshopLoaded = true;
  if (helpButton) helpButton->SetInteractable(false);
  if (dataLoader) dataLoader->InitializeLoader();
  SetCloseButtonActive(false);
  // The page is made active but transparent, so it can fill with cards behind the loading group
  // and be faded in afterwards.
  if (engine::CanvasGroup* main = GroupOf(mainPage.get())) main->alpha = 0.0f;
  Fx::SetActive(mainPage.get(), true);
  if (loadingGroup) {
    loadingGroup->alpha = 0.0f;
    Fx::SetActive(loadingGroup.get(), true);
    Fx::Fade(loadingGroup.get(), 1.0f, 1.0f);
  }
  StartCoroutine(AnimateLoadingSlider(2.0f));
  RequestRewardedAd();
  if (dataLoader) dataLoader->LoadWorkshopPage(itemsPerPage);
}

// The slider follows elapsed time, not the progress of the request, so it reaches the end whether
// or not any works have arrived.
engine::Routine WorkshopManager::AnimateLoadingSlider(float duration) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    if (loadingSlider) loadingSlider->SetValue(std::clamp(elapsed / duration, 0.0f, 1.0f));
    co_await engine::wait::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime();
  }
  if (loadingSlider) loadingSlider->SetValue(1.0f);
  engine::Ref<WorkshopManager> self = this;
  // The steps are nested because each must wait for the one before: the loading group is switched
  // off only once invisible, and the buttons are enabled only once the main page is fully shown.
  Fx::Fade(loadingGroup.get(), 0.0f, 1.0f, [self] {
    if (!self) return;
    Fx::SetActive(self->loadingGroup.get(), false);
    Fx::Fade(GroupOf(self->mainPage.get()), 1.0f, 0.5f, [self] {
      if (!self) return;
      self->SetCloseButtonActive(true);
      if (self->helpButton) self->helpButton->SetInteractable(true);
    });
  });
}

// More than a query: each call also shows or hides the connection error panel to match the answer.
bool WorkshopManager::CheckInternetConnection() {
  bool reachable = engine::Network::internetReachability() != engine::NetworkReachability::NotReachable;
  Fx::SetActive(connectionErrorPanel.get(), !reachable);
  return reachable;
}

// Builds a comma-separated list such as "mod,map" when saves are off. With no toggle on it gives
// "all", which agrees with IsItemFiltered letting every type through in that case.
std::string WorkshopManager::GetCurrentFilters() const {
  std::string out;
  auto add = [&out](const engine::Ref<engine::Toggle>& toggle, const char* type) {
    if (!IsOn(toggle)) return;
    if (!out.empty()) out += ",";
    out += type;
  };
  add(modsToggle, "mod");
  add(savesToggle, "save");
  add(mapsToggle, "map");
  return out.empty() ? "all" : out;
}

// Follows the same pattern with tag ids: tags 3 and 7 switched on give "3,7", and none gives
// "all".
std::string WorkshopManager::GetCurrentTags() const {
  std::string out;
  for (const WorkshopTag& tag : loadedTags) {
    if (!IsOn(tag.toggle)) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(tag.id);
  }
  return out.empty() ? "all" : out;
}

std::string WorkshopManager::CurrentKeyword() const { return searcher ? searcher->GetInputSearch() : std::string(); }

void WorkshopManager::SetServerError(bool value, const std::optional<std::string>& reason) {
  engine::Text* text = serverErrorPanel ? serverErrorPanel->GetComponentInChildren<engine::Text>(true) : nullptr;
  // The panel's own text is remembered on the first call, before it can be overwritten, so a later
  // error without a reason shows that text and not the reason of an earlier error.
  if (!serverErrorDefault_) serverErrorDefault_ = text ? text->text : std::string();
  if (value && text) text->text = reason ? *reason : *serverErrorDefault_;
  Fx::SetActive(serverErrorPanel.get(), value);
}

void WorkshopManager::SetPlaceholder(const std::string& text, bool value) {
  if (!placeholderText) return;
  placeholderText->text = text;
  placeholderText->gameObject()->SetActive(value);
}

void WorkshopManager::SetCloseButtonActive(bool value) {
  if (closeButton) closeButton->SetInteractable(value);
  Fx::Fade(closeButtonGroup.get(), value ? 1.0f : 0.5f, 0.5f);
}

void WorkshopManager::PlayClickSound() {
  if (audioManager) audioManager->PlayClickSound();
}

void WorkshopManager::SetTotalPages(int pages) { totalPages = pages; }

// ---- Works arriving and pages of them.

void WorkshopManager::LoadDataFromServer(const std::vector<WorkshopItem>& items, int reportedPages) {
  for (const WorkshopItem& item : items) {
    // A work already held is skipped, so overlapping answers do not produce two cards for one id.
    if (std::find(cachedIds.begin(), cachedIds.end(), item.id) != cachedIds.end()) continue;
    if (!cardTemplate) break;
    engine::GameObject* go = engine::Instantiate(cardTemplate.get(), contentPanel.get());
    // New cards stay hidden until LoadPage decides that they belong to the current page.
    go->SetActive(false);
    auto* card = go->GetComponent<WorkshopCard>();
    if (!card) {
      engine::Object::Destroy(go);
      continue;
    }
    card->Setup(item);
    // The id is recorded only after the card has been set up, so a work whose card could not be
    // made is not taken for a held one if it arrives again.
    cachedIds.push_back(item.id);
    cachedItems.emplace_back(item, card);
  }
  // Lifts the cooldown so that the new works are built into the page at once, even if the last
  // build was less than 0.1 s ago.
  isLoadPageCooldown = false;
  totalPages = reportedPages;
  UpdateUI(false);
}

void WorkshopManager::UpdateUI(bool transition) {
  if (!CheckInternetConnection()) return;
  if (transition) {
    Fx::Fade(worksGroup.get(), 0.0f, 0.3f);
  } else if (worksGroup) {
    // A fade still running from an earlier transition would keep changing the alpha after it is
    // set here, so it is stopped first.
    engine::Tweens::Kill(worksGroup.get());
    worksGroup->alpha = 1.0f;
  }
  if (worksScroll) worksScroll->SetVerticalNormalizedPosition(1.0f);
  LoadPage(currentPage, transition);
}

// With no type toggle on, everything passes. Otherwise the work's own type must be on, and a type
// other than the three is hidden.
bool WorkshopManager::IsItemFiltered(const WorkshopItem& item) const {
  if (!IsOn(modsToggle) && !IsOn(savesToggle) && !IsOn(mapsToggle)) return true;
  if (item.type == "mod") return IsOn(modsToggle);
  if (item.type == "save") return IsOn(savesToggle);
  if (item.type == "map") return IsOn(mapsToggle);
  return false;
}

// One matching tag is enough; a work need not carry all the chosen ones. Ids are compared as
// decimal text because that is how a work holds them, and with no tag switched on every work
// passes.
bool WorkshopManager::isItemTagged(const WorkshopItem& item) const {
  bool anyOn = false;
  for (const WorkshopTag& tag : loadedTags) {
    if (!IsOn(tag.toggle)) continue;
    anyOn = true;
    if (std::find(item.tags.begin(), item.tags.end(), std::to_string(tag.id)) != item.tags.end()) return true;
  }
  return !anyOn;
}

// The search text is compared with either the author or the title, never both.
bool WorkshopManager::MatchesSearch(const WorkshopItem& item) const {
  if (!searcher) return true;
  return searcher->CompareSearch(searchByAuthor ? item.author : item.title);
}

void WorkshopManager::LoadPage(int page, bool transition) {
  // Builds closer together than the cooldown are dropped, but the last dropped one is
  // built when the cooldown ends: otherwise a filter change that lands just after an
  // answer would leave the page empty with nothing asked for.
  if (isLoadPageCooldown) {
    pagePending_ = true;
    return;
  }
  pagePending_ = false;
  isLoadPageCooldown = true;
  engine::Ref<WorkshopManager> self = this;
  // The old delay has to go, or it would end the cooldown that starts here too early. This happens
  // when LoadDataFromServer lifted the cooldown while its delay was still running.
  cooldownTween_.Kill();
  cooldownTween_ = Fx::Delay(0.1f, [self] {
    if (!self) return;
    self->isLoadPageCooldown = false;
    // The delayed build reads currentPage when it runs, so it shows the page chosen last even if
    // several builds were dropped.
    if (self->pagePending_) self->LoadPage(self->currentPage, false);
  }, gameObject());
  SetPlaceholder("", false);
  for (auto& card : activeCards) Fx::SetActive(card.get(), false);
  activeCards.clear();

  int shown = 0;
  int matched = 0;
  // Index of the page's first work among the matching ones, counted from zero. With 20 per page,
  // page 3 starts at 40 and shows matches 40 to 59.
  int first = (page - 1) * itemsPerPage;
  for (auto& [item, card] : cachedItems) {
    // The walk stops once the page is full, so matched is not a total and cannot be used to work
    // out the number of pages.
    if (shown >= itemsPerPage) break;
    if (!card || !IsItemFiltered(item) || !isItemTagged(item) || !MatchesSearch(item)) continue;
    if (matched >= first && matched < first + itemsPerPage) {
      card->gameObject()->SetActive(true);
      activeCards.push_back(card);
      ++shown;
    }
    ++matched;
  }

  // Only the shortfall is requested: 13 cards shown out of 20 ask for 7. The page count is asked
  // for only when the page is full, and isChangedFilters stays set through short pages until that
  // happens.
  if (shown < itemsPerPage) {
    if (dataLoader) dataLoader->LoadWorkshopPage(itemsPerPage - shown);
  } else if (isChangedFilters) {
    if (dataLoader) dataLoader->GetPages();
    isChangedFilters = false;
  }
  UpdatePagination();
  if (transition) {
    Fx::Fade(worksGroup.get(), 1.0f, 0.3f);
  } else if (worksGroup) {
    worksGroup->alpha = 1.0f;
  }
  // Only one wait may run, otherwise an older one could go on changing the arrow buttons for a
  // page that is no longer shown.
  if (coversRoutine_) StopCoroutine(coversRoutine_);
  coversRoutine_ = StartCoroutine(WaitForCovers());
  if (shown == 0) SetPlaceholder(WaitingText, true);
}

engine::Routine WorkshopManager::WaitForCovers() {
  // The arrows are off while covers load and are worked out afresh once the last one is in.
  UpdatePageButtons(false);
  while (!AreAllCoversLoaded()) co_await engine::wait::NextFrame();
  coversRoutine_ = {};
  UpdatePageButtons(std::nullopt);
}

bool WorkshopManager::AreAllCoversLoaded() const {
  // A card that no longer exists counts as loaded, so it cannot hold the wait up forever. An empty
  // page counts as loaded too.
  return std::all_of(activeCards.begin(), activeCards.end(),
                     [](const engine::Ref<WorkshopCard>& card) { return !card || card->isCoverLoaded; });
}

// Without a value the state of the covers decides. Even when true, the first page disables the
// previous arrow and the last page disables the next one.
void WorkshopManager::UpdatePageButtons(std::optional<bool> enabled) {
  bool on = enabled.value_or(AreAllCoversLoaded());
  if (previousButton) previousButton->SetInteractable(on && currentPage > 1);
  if (nextButton) nextButton->SetInteractable(on && currentPage < totalPages);
}

void WorkshopManager::UpdatePagination() {
  if (pageBar) {
    // Walks a copy, so changes to the bar's children cannot disturb the loop. The template may sit
    // in the bar itself and is kept, since the new buttons are copied from it.
    for (engine::Transform* child : std::vector<engine::Transform*>(pageBar->children())) {
      if (pageButtonTemplate && child == pageButtonTemplate->transform()) continue;
      // Deferred: the clicked page button may be the one being removed.
      child->gameObject()->SetActive(false);
      engine::Object::Destroy(child->gameObject());
    }
  }
  // Chooses the run of page numbers to show. With 10 pages, page 2 gives 1 to 5 and dots, page 5
  // gives dots, 3 to 7 and dots, and page 9 gives dots and 6 to 10.
  int n = totalPages;
  int c = currentPage;
  int from = 1;
  int to = 1;
  bool leadingEllipsis = false;
  if (n < 2) {
    from = to = 1;
  } else if (c <= 3) {
    to = std::min(n, maxVisiblePages);
  } else if (c >= n - 2) {
    // With five pages or fewer they all fit, so the run starts at 1 with no dots: page 4 of 5
    // shows 1 to 5.
    if (n >= 6) {
      leadingEllipsis = true;
      from = n - 4;
    }
    to = n;
  } else {
    leadingEllipsis = true;
    from = c - 2;
    to = c + 2;
  }
  if (leadingEllipsis) CreateEllipsis();
  // A single page is marked current whatever currentPage holds, and one button is drawn even when
  // the total is zero.
  for (int page = from; page <= to; ++page) CreatePageButton(page, n < 2 ? true : page == c);
  if (to < n) CreateEllipsis();
  UpdatePageButtons(std::nullopt);
}

void WorkshopManager::CreatePageButton(int page, bool isCurrent) {
  if (!pageButtonTemplate || !pageBar) return;
  engine::GameObject* go = engine::Instantiate(pageButtonTemplate.get(), pageBar.get());
  go->name = std::to_string(page);
  go->SetActive(true);
  if (auto* text = go->GetComponentInChildren<engine::Text>(true)) {
    text->text = std::to_string(page);
    text->color = isCurrent ? engine::Color{1, 1, 1, 1} : engine::Color{0.4f, 0.4f, 0.4f, 1};
  }
  if (auto* button = go->GetComponent<engine::Button>()) {
    // The current page's button cannot be clicked, so it never rebuilds the page already shown.
    button->SetInteractable(!isCurrent);
    engine::Ref<WorkshopManager> self = this;
    button->onClick += [self, page] {
      if (self) self->OnPageButtonClicked(page);
    };
  }
}

// The dots are a copy of the page button with clicking turned off and no listener.
void WorkshopManager::CreateEllipsis() {
  if (!pageButtonTemplate || !pageBar) return;
  engine::GameObject* go = engine::Instantiate(pageButtonTemplate.get(), pageBar.get());
  go->name = "...";
  go->SetActive(true);
  if (auto* text = go->GetComponentInChildren<engine::Text>(true)) {
    text->text = "...";
    text->color = {0.4f, 0.4f, 0.4f, 1};
  }
  if (auto* button = go->GetComponent<engine::Button>()) button->SetInteractable(false);
}

void WorkshopManager::OnPageButtonClicked(int page) {
  currentPage = page;
  UpdateUI(true);
}

void WorkshopManager::ChangePage(int direction) {
  int page = currentPage + direction;
  // The upper limit is applied before the lower one, so a total of zero still ends at page 1: from
  // page 1, a step forward gives 2, then 0, then 1.
  if (page > totalPages) page = totalPages;
  if (page < 1) page = 1;
  if (page != currentPage) {
    currentPage = page;
    UpdateUI(true);
  }
  UpdatePageButtons(std::nullopt);
}

// ---- Filters.

void WorkshopManager::ApplyFilters() {
  // A narrower filter may have fewer pages than the one being viewed, so browsing restarts at page
  // one.
  currentPage = 1;
  isChangedFilters = true;
  UpdateUI(false);
}

void WorkshopManager::ApplySearch(bool isClearedInput) {
  currentPage = 1;
  isChangedFilters = true;
  // The cache is dropped only for a cleared input. Any other search first looks through the works
  // already held, and LoadPage requests what is lacking.
  if (isClearedInput) ClearCachedCards();
  UpdateUI(true);
}

void WorkshopManager::ReloadSortedFromStart() {
  // LoadPage shows works in the order they arrived and never sorts them, so a new sort order can
  // only appear by emptying the cache and loading again.
  engine::Ref<WorkshopManager> self = this;
  auto reload = [self] {
    if (!self) return;
    self->ClearCachedCards();
    self->currentPage = 1;
    self->UpdateUI(true);
    self->isChangedFilters = true;
  };
  // The reload is its own delayed call, not the fade's end: a page build meanwhile
  // replaces the fade, and the reload must still happen.
  Fx::Fade(worksGroup.get(), 0.0f, 0.3f);
  Fx::Delay(0.3f, reload, gameObject());
}

void WorkshopManager::SetFilterType(int type) {
  // The chosen option is a sort order, despite the method's name. An index outside the list keeps
  // the previous order but still reloads.
  if (searchTypeDropdown && type >= 0 && type < static_cast<int>(searchTypeDropdown->options.size()))
    currentSortBy = WorkshopFormat::LowerCase(searchTypeDropdown->options[type].text);
  ReloadSortedFromStart();
}

void WorkshopManager::SetFeatured(bool value) {
  // No test in LoadPage looks at the featured flag, so cached works cannot be narrowed by it and
  // have to be loaded anew.
  showOnlyFeatured = value;
  ReloadSortedFromStart();
}

void WorkshopManager::SetSearchByAuthor(bool value) {
  searchByAuthor = value;
  ReloadSortedFromStart();
}

void WorkshopManager::ClearCachedCards() {
  for (auto& [item, card] : cachedItems) {
    if (!card) continue;
    // Hidden at once because destruction is deferred, and the old cards would otherwise stay
    // visible beside new ones for a moment.
    card->gameObject()->SetActive(false);
    engine::Object::Destroy(card->gameObject());
  }
  cachedItems.clear();
  // Ids left behind here would make LoadDataFromServer skip those works when they arrive again,
  // although their cards are gone.
  cachedIds.clear();
  activeCards.clear();
}

// Sets every filter, the search text and the sort before the single reload at the end, so that the
// reload sees them all together.
void WorkshopManager::ShowAuthorWorks(const std::string& author) {
  ResetFilters();
  searchByAuthor = true;
  if (searcher) searcher->SetInput(author);
  currentSortBy = "new";
  SyncSortDropdown("new");
  ReloadSortedFromStart();
}

// Leaves author mode and goes back to the weekly sort. Unlike ShowAuthorWorks it leaves the type
// and tag toggles as they are and reloads without the 0.3 s delay.
void WorkshopManager::ResetAuthorSearch() {
  searchByAuthor = false;
  if (searcher) searcher->SetInput("");
  currentPage = 1;
  currentSortBy = "weekly popular";
  SyncSortDropdown("weekly popular");
  ClearCachedCards();
  UpdateUI(true);
}

void WorkshopManager::ResetFilters() {
  SetToggleSilently(modsToggle.get(), true);
  SetToggleSilently(savesToggle.get(), true);
  SetToggleSilently(mapsToggle.get(), true);
  for (WorkshopTag& tag : loadedTags) SetToggleSilently(tag.toggle.get(), true);
  SetToggleSilently(featuredToggle.get(), false);
  showOnlyFeatured = false;
}

// Expects a lower-case name and compares it with the options in lower case. The dropdown is moved
// silently, because its callers start their own reload, and a name with no match leaves it alone.
void WorkshopManager::SyncSortDropdown(const std::string& sortBy) {
  if (!searchTypeDropdown) return;
  const auto& options = searchTypeDropdown->options;
  for (size_t i = 0; i < options.size(); ++i) {
    if (WorkshopFormat::LowerCase(options[i].text) != sortBy) continue;
    searchTypeDropdown->SetValueWithoutNotify(static_cast<int>(i));
    return;
  }
}

// ---- Tags and settings.

void WorkshopManager::LoadTags(const std::vector<WorkshopDataLoader::Tag>& preloadedTags) {
  if (!tagTemplate || !tagRow) return;
  for (const WorkshopDataLoader::Tag& tag : preloadedTags) {
    if (!tag.enabled) continue;
    engine::GameObject* go = engine::Instantiate(tagTemplate.get(), tagRow.get());
    go->name = tag.name;
    // The label is looked for on the first child only; a template laid out differently keeps its
    // own text.
    engine::Transform* first = go->transform()->childCount() > 0 ? go->transform()->GetChild(0) : nullptr;
    if (engine::Text* label = first ? first->gameObject()->GetComponent<engine::Text>() : nullptr)
      label->text = "#" + tag.name;
    engine::Toggle* toggle = go->GetComponent<engine::Toggle>();
    loadedTags.push_back({tag.id, tag.name, toggle});
    // A copied toggle has no listeners: each tag refreshes the list as a bound filter does.
    engine::Ref<WorkshopManager> self = this;
    if (toggle) toggle->onValueChanged += [self](bool) {
      if (self) self->ApplyFilters();
    };
    go->SetActive(true);
    // Each priority tag goes in front of everything placed so far, so several of them end up in
    // reverse order: priority tags A then B are shown as B, A.
    if (tag.priority) go->transform()->SetAsFirstSibling();
  }
}

void WorkshopManager::InitializeSettings(const WorkshopDataLoader::WorkshopSettings& data) {
  currentSettings = data;
  if (mainLabel) mainLabel->text = data.label;
  installsToAd = data.installsForAd;
  // This setter notifies, unlike the one in SyncSortDropdown, so listeners on the dropdown hear
  // about the server's default sort. Nothing is sent when that option is already selected.
  if (searchTypeDropdown && searchTypeDropdown->value() != data.defaultSorting)
    searchTypeDropdown->SetValue(data.defaultSorting);
  SetRewardedCooldown(static_cast<float>(data.adCooldown));
  engine::Ref<WorkshopManager> self = this;
  Fx::Delay(2.5f, [self] {
    if (self) self->ShowSettingsNotice();
  }, gameObject());
}

// Shows nothing until settings have arrived or when their message is blank. The shared dialogue
// stands in when the window has none of its own.
void WorkshopManager::ShowSettingsNotice() {
  if (!currentSettings || WorkshopFormat::IsBlank(currentSettings->msg)) return;
  DialogueManager* box = dialogue ? dialogue.get() : DialogueManager::Instance;
  if (!box) return;
  box->ConfigureButtons(nullptr, nullptr);
  box->ShowDialogue(DialogueType::Information, currentSettings->msg, currentSettings->isMsgCanBeClosed, false,
                    "Close", "", "");
}

void WorkshopManager::RequestRewardedAd() {
  if (AdvertisementManager::Instance) AdvertisementManager::Instance->TryRequestRewardedAd();
}

// The fraction is cut off, not rounded, so 2.9 seconds is stored as 2.
void WorkshopManager::SetRewardedCooldown(float seconds) {
  if (AdvertisementManager::Instance)
    AdvertisementManager::Instance->rewardedCooldownTime = static_cast<int32_t>(seconds);
}

// ---- Pages of the window.

void WorkshopManager::ClosePagesAndButtons() {
  Fx::SetActive(mainPageButton.get(), false);
  Fx::SetActive(installsPageButton.get(), false);
  Fx::SetActive(mainPage.get(), false);
  Fx::SetActive(installsPage.get(), false);
  Fx::SetActive(faqPage.get(), false);
  // The connection error is hidden as well, so a caller that needs it must check the connection
  // after this call, as OpenMainPage does.
  Fx::SetActive(connectionErrorPanel.get(), false);
}

void WorkshopManager::OpenMainPage() {
  ClosePagesAndButtons();
  // Makes the first load if the window was opened offline and the connection has since come back.
  if (CheckInternetConnection() && !isWorkshopLoaded) LoadWorkshop();
  Fx::SetActive(mainPage.get(), true);
  Fx::SetActive(installsPageButton.get(), true);
}

void WorkshopManager::OpenInstallsPage() {
  ClosePagesAndButtons();
  Fx::SetActive(installsPage.get(), true);
  Fx::SetActive(mainPageButton.get(), true);
}

void WorkshopManager::OpenFAQPage() {
  PlayClickSound();
  // The same button opens and closes the FAQ: a second press returns to the main page.
  if (Fx::IsActive(faqPage.get())) {
    OpenMainPage();
    return;
  }
  ClosePagesAndButtons();
  Fx::SetActive(installsPageButton.get(), true);
  Fx::SetActive(faqPage.get(), true);
}

void WorkshopManager::CloseWorkshop() {
  // From the installs or FAQ page, closing only steps back to the main page; the window itself
  // closes from there.
  if (Fx::IsActive(installsPage.get()) || Fx::IsActive(faqPage.get())) {
    OpenMainPage();
    return;
  }
  Fx::Fade(background.get(), 0.0f, 0.35f);
  engine::Ref<WorkshopManager> self = this;
  // The canvas is switched off only when the window has finished shrinking, because doing so
  // earlier would hide the animation. The window is left at zero scale, ready for OnEnable to grow
  // it again.
  Fx::Scale(window.get(), engine::Vec3::zero(), 0.35f, [self] {
    if (!self) return;
    engine::GameObject* canvas = self->workshopCanvas ? self->workshopCanvas.get() : self->gameObject();
    canvas->SetActive(false);
  });
}

}  // namespace game
