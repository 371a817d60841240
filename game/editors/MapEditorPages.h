#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

struct MapEditorPage {
  std::string name;
  engine::Ref<engine::GameObject> page;
};

// Switches the map editor's side pages; one shows at a time, its name on the label.
class MapEditorPages : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> label;
  std::vector<MapEditorPage> pages;

  static void Reflect(engine::ComponentType& t);
  void Start() override { SetPage(0); }

  void SetPage(int id);
  void CloseEveryPage();
};

}  // namespace game
