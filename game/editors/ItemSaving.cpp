#include "game/editors/ItemSaving.h"

#include "engine/io/Paths.h"

namespace game {

std::string ItemSaving::path() { return engine::Paths::persistentDataPath() + "/Mods/"; }

}  // namespace game
