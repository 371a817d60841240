#include "game/editors/ModItemData.h"

namespace game {

const std::string& ModItemData::VersionOrEmpty() const {
  static const std::string empty;
  return version ? *version : empty;
}

}  // namespace game
