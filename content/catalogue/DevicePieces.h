#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/base/Vec3.h"
#include "engine/object/ComponentRegistry.h"

namespace engine {
class GameObject;
class Object;
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace content {

// Small building steps of the device items.

// A picture of one colour.
std::shared_ptr<engine::Sprite> FlatSprite(int width, int height, engine::Color color);
// A named child at a local position, showing `sprite` (when given) at sorting order `order`.
engine::GameObject* DeviceChild(engine::GameObject& parent, const char* name, std::shared_ptr<engine::Sprite> sprite,
                                int order, engine::Vec3 at = {});
// Soft mono noise (a hiss or TV static) of `seconds`, deterministic for a seed.
engine::AudioClip::Ptr NoiseClip(const char* name, float seconds, float level, uint32_t seed);
// A plucked melody: each frequency (Hz, 0 for a rest) sounds for `noteSeconds`, fading.
engine::AudioClip::Ptr MelodyClip(const char* name, std::initializer_list<float> frequencies, float noteSeconds,
                                  float level);
// Binds the item's activation to `operation` of `target`.
void BindActivation(engine::GameObject& root, engine::Object* target, const char* operation = "Interact");
// Adds the context entry `caption` to the item's menu: it calls `operation` of `target`.
void ContextEntry(engine::GameObject& root, const std::string& caption, engine::Object* target,
                  const std::string& operation, engine::OpArg argument = {});
// A child particle system that only plays when told: one burst of `count` particles.
engine::ParticleSystem* BurstParticles(engine::GameObject& parent, const char* name, int count, engine::Color color);
// The template `root` as one burst that plays as it is made and removes its object once done.
engine::ParticleSystem* OneShotBurst(engine::GameObject& root, int count, engine::Color color);

}  // namespace content
