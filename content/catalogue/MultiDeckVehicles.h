#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kDoubleDeckerBusId = 1751;

// The double-decker bus on the transport page: a hollow hull with two decks that carry
// bodies and items. Its menu sets which deck is closed up and shown solid; the other deck
// shows its load through faded sides and stands open at both ends for loading.
void RegisterMultiDeckVehicles();

}  // namespace content
