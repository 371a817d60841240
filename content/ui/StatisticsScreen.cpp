/*
 * Builds the statistics manager from a table of entries, and the window that shows them in two
 * columns, characters on the left and bosses on the right. The manager's object is kept inactive
 * until its statistics, line template and list references are filled in, and is activated as the
 * last step. The window stays hidden and is remembered in gPage, through which StatisticsPage
 * hands it out.
 */
#include "content/ui/StatisticsScreen.h"

#include <string>

#include "content/sprites/TutorialSprites.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/StatisticsManager.h"
#include "game/core/StatisticsUI.h"
#include "game/scene/SpawnManager.h"

using namespace engine;

namespace content {

namespace {
using widgets::Caption;
using widgets::Paint;
using widgets::Placed;
using widgets::TextButton;
const Color kReset{0.8f, 0.32f, 0.3f, 1};
const Color kClose{0.42f, 0.45f, 0.52f, 1};
constexpr Vec2 kWindowSize{640, 460};
// Columns start at 24 and 336: the first ends at 304, the second at 616, leaving 32 between them
// and 24 to the window's right edge. Lists run from 90 to 390 below the top, and the reset buttons
// begin at 400, so a taller list soon meets them.
constexpr Vec2 kListSize{280, 300};
constexpr float kLineHeight = 34.0f;

// Each build replaces it with the newest window. It is a Ref, so it doesn't keep a bare pointer to
// a window that is gone.
Ref<GameObject> gPage;

struct Entry {
  game::StatisticType type;
  // Used both for the statistic and for registering its picture, so the two stay matched.
  const char* key;
  // Has to equal the id under which the death or defeat is recorded, or the line never counts.
  int id;
  int picture;  // 0 a character, 1 a boss
  bool hidden = false;
};
// The plain character is always listed; the other kinds once one of them has died.
const Entry kEntries[] = {
    {game::StatisticType::DestroyedCount, "Brellow", kBrellowStatistic, 0},
    {game::StatisticType::DestroyedCount, "Acid Brellow", kAcidBrellowStatistic, 0, true},
    {game::StatisticType::DestroyedCount, "Grape Brellow", kGrapeBrellowStatistic, 0, true},
    {game::StatisticType::DestroyedCount, "Pumped Brellow", kPumpedBrellowStatistic, 0, true},
    {game::StatisticType::DestroyedCount, "Patrol Zombie", kPatrolZombieStatistic, 0, true},
    {game::StatisticType::DestroyedCount, "Mod Brellow", game::SpawnManager::kModStatisticId, 0, true},
    {game::StatisticType::DefeatedBoss, "Shadow Keeper", kShadowKeeperStatistic, 1},
    {game::StatisticType::DefeatedBoss, "Halloween Boss", kHalloweenBossStatistic, 1},
    {game::StatisticType::DefeatedBoss, "Moon Boss", kMoonBossStatistic, 1},
};

void RegisterLine() {
  // Building the screen again finds the template already registered and keeps it.
  if (Templates::Has(kStatisticLine)) return;
  Templates::Register(kStatisticLine, [](GameObject& root) {
    root.AddComponent<RectTransform>();
    root.AddComponent<LayoutElement>()->preferredHeightValue = kLineHeight;
    Caption(&root, "", 18, TextAnchor::MiddleLeft);
  });
}

// A list column with its heading above; its lines stack from the top.
GameObject* List(Transform* window, const std::string& heading, float x, GameObject** headingOut) {
  RectTransform* title = Placed(heading, window, {0, 1}, {kListSize.x, 30}, {x, -56});
  Caption(title->gameObject(), heading, 18, TextAnchor::MiddleLeft);
  // Callers that don't need the heading pass null, as the destroyed column does.
  if (headingOut) *headingOut = title->gameObject();
  RectTransform* list = Placed(heading + " List", window, {0, 1}, kListSize, {x, -90});
  auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Lines keep their preferred height of 34 instead of spreading out to fill the 300-high column.
  column->childForceExpandHeight = false;
  return list->gameObject();
}

// The index is passed on unchanged to the manager: 0 from the destroyed column, 1 from the
// bosses'.
Button* ResetButton(Transform* window, game::StatisticsManager& manager, int typeIndex, float x) {
  Button* reset = TextButton(window, "Reset", kReset, {0, 0}, {120, 40}, {x, 20});
  Ref<game::StatisticsManager> ref = &manager;
  reset->onClick += [ref, typeIndex] {
    if (ref) ref->ResetStatisticsConfrimation(typeIndex);
  };
  return reset;
}
}  // namespace

game::StatisticsManager* BuildStatisticsScreen(Transform* canvas) {
  RegisterLine();
  GameObject* root = GameObject::Create("Statistics", canvas);
  root->SetActive(false);
  auto* manager = root->AddComponent<game::StatisticsManager>();
  for (const Entry& e : kEntries) {
    manager->statistics.push_back({e.type, e.key, e.id, e.hidden});
    RegisterStatisticPicture(e.key, e.picture);
  }
  // Relies on RegisterLine having run at the top of this function.
  manager->textTemplate = Templates::Get(kStatisticLine);

  RectTransform* window = Placed("Statistics Window", canvas, {0.5f, 0.5f}, kWindowSize, {0, 0});
  Paint(window, widgets::kPanel);
  Caption(Placed("Title", window->transform(), {0.5f, 1}, {400, 40}, {0, -8})->gameObject(), "Statistics", 22);
  manager->brellowsContent = List(window->transform(), "Destroyed", 24, nullptr);
  GameObject* bossHeading = nullptr;
  manager->bossesContent = List(window->transform(), "Defeated bosses", 336, &bossHeading);
  manager->defeatedBossesText = bossHeading;
  ResetButton(window->transform(), *manager, 0, 24);
  manager->defeatedBossesResetButton = ResetButton(window->transform(), *manager, 1, 336)->gameObject();
  Button* close = TextButton(window->transform(), "Close", kClose, {1, 0}, {120, 40}, {-20, 20});
  widgets::ClosesOnBack(close);
  Ref<GameObject> shown = window->gameObject();
  // The window is hidden, not destroyed, so StatisticsPage can still return it to be shown again.
  close->onClick += [shown] {
    if (shown) shown->SetActive(false);
  };
  // Sits on the window itself, so it becomes active and inactive together with the page.
  window->gameObject()->AddComponent<game::StatisticsUI>();
  window->gameObject()->SetActive(false);
  gPage = window->gameObject();
  root->SetActive(true);
  return manager;
}

GameObject* StatisticsPage() { return gPage.get(); }

}  // namespace content
