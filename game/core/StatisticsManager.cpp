/*
 * Keeps integer counters in the preference store and lists them on a page. Awake publishes the
 * instance and maps ids to preference keys, which the id-based calls go through; an unknown id is
 * ignored. Resets and the destroyed list walk the configured entries instead and build the keys
 * from type and name. AddValue and SetDefeatedBoss leave the page as it is until
 * UpdateStatisticsUI runs.
 */
#include "game/core/StatisticsManager.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Prefs.h"
#include "engine/object/Templates.h"
#include "engine/ui/Text.h"
#include "game/core/DialogueManager.h"

namespace game {

namespace {
std::string PictureTag(const std::string& key) { return "<sprite name=\"" + key + "\">"; }

// An index other than 1 means destroyed counts, so there is no invalid argument.
StatisticType TypeOfIndex(int typeIndex) {
  return typeIndex == 1 ? StatisticType::DefeatedBoss : StatisticType::DestroyedCount;
}
}  // namespace

void StatisticsManager::Reflect(engine::ComponentType& t) {
  t.Op("ResetStatisticsConfrimation", &StatisticsManager::ResetStatisticsConfrimation);
  t.Op("ResetStatistics", &StatisticsManager::ResetStatistics);
  t.Op("UpdateStatisticsUI", &StatisticsManager::UpdateStatisticsUI);
}

void StatisticsManager::Awake() {
  Instance = this;
  InitializeStatistics();
}

void StatisticsManager::OnDestroy() {
  // A newer manager may have taken the slot already, so only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

// The result names saved data: changing a prefix or a key leaves the values stored so far under
// the old name. DefeatedBoss with key "A" gives "DefeatedBoss_A".
std::string StatisticsManager::PreferenceKey(StatisticType type, const std::string& key) {
  return std::string(type == StatisticType::DefeatedBoss ? "DefeatedBoss" : "DestroyedCount") + "_" + key;
}

const std::string* StatisticsManager::KeyOf(int id) const {
  auto it = statisticKeys.find(id);
  return it == statisticKeys.end() ? nullptr : &it->second;
}

void StatisticsManager::AddValue(int id, int amount) {
  // Adds to the stored number, or to 0 when there is none; unlike a boss defeat, this does not
  // call Prefs::Save.
  if (const std::string* key = KeyOf(id)) engine::Prefs::SetInt(*key, engine::Prefs::GetInt(*key, 0) + amount);
}

// A defeat is earned once: written now, so that leaving the map or a crash cannot lose it.
void StatisticsManager::SetDefeatedBoss(int id) {
  const std::string* key = KeyOf(id);
  if (!key) return;
  engine::Prefs::SetInt(*key, 1);
  if (engine::Status saved = engine::Prefs::Save(); !saved) engine::Log::Error("StatisticsManager: " + saved.error());
}

bool StatisticsManager::IsBossDefeated(int id) const {
  const std::string* key = KeyOf(id);
  return key && engine::Prefs::GetInt(*key, 0) == 1;
}

void StatisticsManager::ResetStatisticsConfrimation(int typeIndex) {
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) {
    engine::Log::Error("StatisticsManager::ResetStatisticsConfrimation: no dialogue in the scene");
    return;
  }
  const char* message =
      typeIndex == 1 ? "Are you sure you want to reset the statistics for all defeated bosses?\nThis action cannot be undone"
                     : "Are you sure you want to reset the statistics for all destroyed brellows?\nThis action cannot be undone";
  // The answer comes later, when this object may be gone, so the callback holds a Ref and tests it
  // instead of capturing this.
  engine::Ref<StatisticsManager> self = this;
  dialogue->ConfigureButtons(
      [self, typeIndex] {
        if (self) self->ResetStatistics(typeIndex);
      },
      [] {});
  dialogue->ShowDialogue(DialogueType::Information, message, true, true, "Yes", "No", "Untitled");
}

// Writes 0 instead of deleting the keys, then redraws, so that zeroed hidden kinds and bosses
// leave the page.
void StatisticsManager::ResetStatistics(int typeIndex) {
  StatisticType type = TypeOfIndex(typeIndex);
  for (const StatisticData& s : statistics)
    if (s.type == type) engine::Prefs::SetInt(PreferenceKey(s.type, s.key), 0);
  UpdateStatisticsUI();
}

void StatisticsManager::InitializeStatistics() {
  for (const StatisticData& s : statistics) {
    std::string key = PreferenceKey(s.type, s.key);
    // emplace fails on an id already in the map, so a repeated id is skipped whole and its key
    // gets no initial 0.
    if (!statisticKeys.emplace(s.id, key).second) continue;
    if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 0);
  }
  UpdateStatisticsUI();
}

bool StatisticsManager::FillDestroyedCounts() {
  bool any = false;
  for (const StatisticData& s : statistics) {
    if (s.type != StatisticType::DestroyedCount) continue;
    int count = engine::Prefs::GetInt(PreferenceKey(s.type, s.key), 0);
    if (s.isHidden && count == 0) continue;
    CreateTextElement(brellowsContent.get(), PictureTag(s.key) + " " + s.key + " Destroyed: " + std::to_string(count));
    any = true;
  }
  return any;
}

bool StatisticsManager::FillDefeatedBosses() {
  bool any = false;
  for (const StatisticData& s : statistics) {
    if (s.type != StatisticType::DefeatedBoss || !IsBossDefeated(s.id)) continue;
    CreateTextElement(bossesContent.get(), PictureTag(s.key) + " " + s.key);
    any = true;
  }
  return any;
}

void StatisticsManager::UpdateStatisticsUI() {
  ClearContent(brellowsContent.get());
  ClearContent(bossesContent.get());
  FillDestroyedCounts();
  bool anyBoss = FillDefeatedBosses();
  // With no defeated boss to list, the heading and the reset button are hidden too.
  if (defeatedBossesText) defeatedBossesText->SetActive(anyBoss);
  if (defeatedBossesResetButton) defeatedBossesResetButton->SetActive(anyBoss);
}

void StatisticsManager::ClearContent(engine::GameObject* content) {
  if (!content) return;
  // A copy, so the walk does not depend on the parent's list staying unchanged while its children
  // are destroyed.
  std::vector<engine::Transform*> children = content->transform()->children();
  for (engine::Transform* child : children) engine::Object::Destroy(child->gameObject());
}

void StatisticsManager::CreateTextElement(engine::GameObject* parentContent, const std::string& text) {
  if (!parentContent || !textTemplate) return;
  engine::GameObject* line = engine::Instantiate(textTemplate.get(), parentContent->transform());
  if (!line) return;
  if (auto* label = line->GetComponentInChildren<engine::Text>(true)) label->text = text;
  // Activated after the text is set, so a copy of an inactive template appears with its own line.
  line->SetActive(true);
}

}  // namespace game
