#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace content {

// The five pieces of a boss fight's music, synthesised from a mood: an intro that swells,
// a first-phase loop, a breakdown into the second phase, a harder second-phase loop and a
// falling lament at the boss's death. Deterministic for a given mood.
struct FightMusic {
  engine::AudioClip::Ptr intro, phaseOneLoop, phaseTwoTransition, phaseTwoLoop, death;
};

struct FightMood {
  std::string name;
  float rootHz = 110;
  // Semitones above the root that the melody walks, in order.
  int scale[7] = {0, 2, 3, 5, 7, 8, 10};
  float beatsPerMinute = 110;
  // 0 a hollow organ (odd harmonics), 1 a bright saw.
  float brightness = 0.3f;
  // Level of the drums against the tune.
  float drums = 0.6f;
};

FightMusic ComposeFightMusic(const FightMood& mood);

}  // namespace content
