/*
 * Registers a builder that gives the root object a fully spatial audio source and a
 * LocalAudioSource pointing at it.
 */
#include "content/sounds/SoundSourceTemplate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "game/core/LocalAudioSource.h"

namespace content {

void RegisterSoundSourceTemplate() {
  engine::Templates::Register(kSoundSource, [](engine::GameObject& root) {
    auto* source = root.AddComponent<engine::AudioSource>();
    // The source stays silent on waking, so whoever creates the object has to start playback.
    source->playOnAwake = false;
    source->outputAudioMixerGroup = engine::AudioEngine::mixer().effects();
    source->SetSpatialBlend(1.0f);
    source->SetMaxDistance(60.0f);
    root.AddComponent<game::LocalAudioSource>()->audioSource = source;
  });
}

}  // namespace content
