#include "game/core/ContraptionData.h"

#include "game/core/Utility.h"

namespace game {

bool ContraptionData::IsAtLeast(const char* gate) const { return Utility::IsVersionGreaterOrEqual(version, gate); }

std::string ContraptionData::ToJson() const { return engine::Records::ToJson(*this); }

engine::Result<ContraptionData> ContraptionData::FromJson(std::string_view text) {
  // Whatever its version says, a record is read: parts that are no number count as 0,
  // and a record from a newer game passes every gate.
  return engine::Records::FromJson<ContraptionData>(text);
}

}  // namespace game
