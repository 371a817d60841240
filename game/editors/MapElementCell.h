#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/editors/MapData.h"

namespace game {

// A saved map's cell in the menu's lists: its picture, name, play and edit buttons, and
// the share and delete actions on the file it was made from.
class MapElementCell : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> editButton;
  std::string path;
  MapData mapData;

  static void Reflect(engine::ComponentType& t);

  // Offers the map file with its thumbnail to the share sheet; the thumbnail's temporary
  // copy is deleted once the sheet answers.
  void ShareMap();
  // Removes the cell and the map file; the caller has asked the player.
  void DeleteMap();

  // Where the thumbnail is put while the share sheet holds it.
  std::string ThumbnailSharePath() const;
};

}  // namespace game
