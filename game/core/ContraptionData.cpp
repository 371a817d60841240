#include "game/core/ContraptionData.h"

#include <cctype>

#include "game/core/Utility.h"

namespace game {

bool ContraptionData::IsAtLeast(const char* gate) const { return Utility::IsVersionGreaterOrEqual(version, gate); }

std::string ContraptionData::ToJson() const { return engine::Records::ToJson(*this); }

namespace {

bool IsDottedNumber(const std::string& text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' ? text[i - 1] == '.' : !std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

engine::Status ContraptionData::CheckVersion(const std::string& version) {
  // Writers before versions were recorded leave it empty; such a record is read below
  // every gate.
  if (version.empty()) return engine::Status::Ok();
  if (!IsDottedNumber(version))
    return engine::Status::Fail("the save's version \"" + version + "\" is not a version number");
  std::string game = Utility::GetGameVersion();
  // Both ways round, because versions that begin with "2." or "3." are older files
  // that left out the leading "0.".
  bool newer = !Utility::IsVersionGreaterOrEqual(game, version) && Utility::IsVersionGreaterOrEqual(version, game);
  if (newer)
    return engine::Status::Fail("the save was made by a newer version of the game (" + version + ") than this one (" +
                                game + "); update the game to open it");
  return engine::Status::Ok();
}

engine::Result<ContraptionData> ContraptionData::FromJson(std::string_view text) {
  auto record = engine::Records::FromJson<ContraptionData>(text);
  if (!record) return record;
  if (engine::Status usable = CheckVersion(record->version); !usable)
    return engine::Result<ContraptionData>::Fail(usable.error());
  return record;
}

}  // namespace game
