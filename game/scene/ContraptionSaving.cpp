#include "game/scene/ContraptionSaving.h"

#include "engine/io/Paths.h"

namespace game {

std::string ContraptionSaving::path() { return engine::Paths::persistentDataPath() + "/Saves/"; }

}  // namespace game
