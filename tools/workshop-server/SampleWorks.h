#pragma once
#include <filesystem>

#include "engine/base/Result.h"

namespace workshopserver {

// Fills `folder` with sample works written by the game's own record writers: mods on a
// catalogue crate (one of them a pack of two), a saved scene of stacked crates and a
// small custom map, each with a cover, plus the tag row, the workshop settings and three
// weekly arts. Enough works for two pages of the browser.
engine::Status MakeSampleWorks(const std::filesystem::path& folder);

}  // namespace workshopserver
