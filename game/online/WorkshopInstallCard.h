#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/WorkshopInstallsManager.h"

namespace game {

// One installed file (or one member of a mod pack) on the installed-content page.
class WorkshopInstallCard : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> typeText;
  engine::Ref<engine::Text> sizeText;
  engine::Ref<engine::Image> image;
  // Bound to Delete by each card as it is set up.
  engine::Ref<engine::Button> deleteButton;
  std::string fileName;
  WorkshopInstallsManager::WorkshopInstalledData data;

  static void Reflect(engine::ComponentType& t);

  void Setup(const WorkshopInstallsManager::WorkshopInstalledData& installed, const std::string& file);
  void Delete();

 private:
  void RemovePackMember();
  void RemoveWholeFile();
};

}  // namespace game
