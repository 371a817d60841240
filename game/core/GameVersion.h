#pragma once

namespace game {

// The game's version: written into every save, autosave, map and mod, and shown in the
// menu. Saved records gate their later fields on it (the newest gate is "0.3.8"), so it
// never goes below that.
inline constexpr const char* kGameVersion = "0.4.0";

}  // namespace game
