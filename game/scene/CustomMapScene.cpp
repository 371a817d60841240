/*
 * Holds the map-name function in a local static, built on first use, so static initialisers can
 * fill it in any order.
 */
#include "game/scene/CustomMapScene.h"

namespace game {

std::function<std::string()>& CustomMapScene::playedMapName() {
  static std::function<std::string()> name;
  return name;
}

}  // namespace game
