#include "game/items/devices/WaterBehaviour.h"

#include "engine/base/Random.h"
#include "game/core/AudioManager.h"

namespace game {

namespace {
constexpr float kMinDistance = 1.0f;
constexpr float kVolume = 1.0f;
}  // namespace

void WaterBehaviour::MakeSound(engine::Vec3 position) {
  if (audioClips.empty()) return;
  const auto& clip = audioClips[engine::Random::Range(0, static_cast<int>(audioClips.size()))];
  // Pitch 0 leaves the sound template's pitch as it is.
  AudioManager::SpawnSource(position, clip, 0.0f, kMinDistance, kVolume);
}

}  // namespace game
