#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "game/online/WorkshopItem.h"

namespace game {

class WorkshopDataLoader;

// The author panel: the author's totals, opened from a name on a work's page; it turns
// the browser to the author's works, newest first, until it is closed.
class WorkshopNameProfileUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> authorText;
  engine::Ref<engine::Text> worksTotalCountText;
  engine::Ref<engine::Text> worksTotalDownloadsText;
  engine::Ref<engine::GameObject> authorPage;
  std::vector<engine::Ref<engine::GameObject>> otherPages;
  engine::Ref<WorkshopDataLoader> loader;

  static void Reflect(engine::ComponentType& t);

  void TryOpenNameProfile(const std::string& author);
  void ShowProfile(const std::string& author, const AuthorProfile& profile);
  void OpenAuthorPanel();
  void CloseAuthorPanel();
};

}  // namespace game
