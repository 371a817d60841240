#pragma once

namespace game {

// Marks a field the editor shows without letting it be changed; no behaviour at run time.
struct ReadOnlyAttribute {};

}  // namespace game
