/*
 * Decides which uuid a saved mod record carries and how a missing version reads.
 */
#include "game/core/ModItemData.h"

#include <algorithm>
#include <cctype>

#include "engine/io/Guid.h"

namespace game {

const std::string& ModItemData::VersionOrEmpty() const {
  static const std::string empty;
  // A reference is returned, so the empty case needs a string that outlives the call.
  return version ? *version : empty;
}

bool ModItemData::IsBlank(const std::string& uuid) {
  return std::all_of(uuid.begin(), uuid.end(), [](unsigned char c) { return std::isspace(c); });
}

void ModItemData::TakeIdentityFrom(const ModItemData* reopened) {
  bool keep = reopened && !IsBlank(reopened->uuid) && reopened->name == name;
  uuid = keep ? reopened->uuid : engine::Guid::NewV4();
}

}  // namespace game
