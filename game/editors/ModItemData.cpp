/*
 * Gives a mod its identity: it keeps the reopened mod's uuid when that is not blank and the names
 * match, and otherwise gets a new one.
 */
#include "game/editors/ModItemData.h"

#include "engine/io/Guid.h"
#include "game/scene/ModDatabase.h"

namespace game {

const std::string& ModItemData::VersionOrEmpty() const {
  static const std::string empty;
  return version ? *version : empty;
}

void ModItemData::TakeIdentityFrom(const ModItemData* reopened) {
  bool keep = reopened && !ModDatabase::IsBlank(reopened->uuid) && reopened->name == name;
  uuid = keep ? reopened->uuid : engine::Guid::NewV4();
}

}  // namespace game
