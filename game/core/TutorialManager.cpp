#include "game/core/TutorialManager.h"

#include "engine/base/Log.h"
#include "engine/io/Prefs.h"
#include "engine/object/Time.h"

namespace game {

void TutorialManager::OpenTutorial(int id) {
  std::string key = prefix + std::to_string(id);
  if (engine::Prefs::HasKey(key)) return;
  bool known = id >= 0 && id < static_cast<int>(tutorials.size()) && tutorials[static_cast<size_t>(id)];
  if (!known) {
    engine::Log::Info("Tutorial #" + std::to_string(id) + " is missing");
    return;
  }
  savedTimeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  tutorials[static_cast<size_t>(id)]->SetActive(true);
  engine::Prefs::SetInt(key, 1);
}

}  // namespace game
