#include "game/core/ContraptionData.h"

#include "game/core/Utility.h"

namespace game {

bool ContraptionData::IsAtLeast(const char* gate) const { return Utility::IsVersionGreaterOrEqual(version, gate); }

std::string ContraptionData::ToJson() const { return engine::Records::ToJson(*this); }

engine::Result<ContraptionData> ContraptionData::FromJson(std::string_view text) {
  return engine::Records::FromJson<ContraptionData>(text);
}

}  // namespace game
