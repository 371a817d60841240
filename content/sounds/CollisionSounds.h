#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/core/MaterialType.h"

namespace content {

// Three collision sounds per material (thuds for wood and brick, clangs for metal,
// clinks for glass), synthesized on first use and kept for the run.
const std::vector<engine::AudioClip::Ptr>& CollisionSounds(game::MaterialType material);
// Glass shattering: a burst of bright partials over a long hiss, two variants.
const std::vector<engine::AudioClip::Ptr>& ShatterSounds();
// The interface click.
engine::AudioClip::Ptr ClickSound();

}  // namespace content
