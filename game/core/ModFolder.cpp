/*
 * Places the mod folder directly under the engine's persistent data path.
 */
#include "game/core/ModFolder.h"

#include "engine/io/Paths.h"

namespace game {

std::string ModFolder::path() { return engine::Paths::persistentDataPath() + "/Mods/"; }

}  // namespace game
