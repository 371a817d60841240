#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/editors/MapData.h"

namespace game {

class MapElement;

// A list cell of a map: in the menu a saved map's cell (picture, name, play and edit
// buttons, and the share and delete actions on its file); in the map editor the cell of
// one element or prop, which selects it.
class MapElementCell : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> nameText;
  // Shown while the cell's element is selected.
  engine::Ref<engine::GameObject> frame;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> editButton;
  // A saved map's cell in the menu: its share and delete actions.
  engine::Ref<engine::Button> shareButton;
  engine::Ref<engine::Button> deleteButton;
  engine::Ref<MapElement> pinnedMapElement;
  std::string path;
  MapData mapData;

  static void Reflect(engine::ComponentType& t);

  // Selects the cell's element in the map editor.
  void SelectMapElement();

  // Offers the map file with its thumbnail to the share sheet; the thumbnail's temporary
  // copy is deleted once the sheet answers.
  void ShareMap();
  // Removes the cell and the map file; the caller has asked the player.
  void DeleteMap();

  // Where the thumbnail is put while the share sheet holds it.
  std::string ThumbnailSharePath() const;
};

}  // namespace game

// Every unit that holds a cell also sees the element it points at complete.
#include "game/editors/MapElement.h"
