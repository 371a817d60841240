/*
 * Small building blocks that device builders combine: flat pictures, child objects, synthesised
 * sounds, activation and menu bindings, and particle bursts. The sounds are computed sample by
 * sample into mono clips at 22050 Hz, so no audio files are needed. Both bindings store a target
 * and an operation name to be called later. The two burst makers share one setup and differ in
 * where the particle system sits and what starts it.
 */
#include "content/catalogue/DevicePieces.h"

#include <cmath>
#include <vector>

#include "content/catalogue/ItemBuilding.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"

namespace content {

using namespace engine;

std::shared_ptr<Sprite> FlatSprite(int width, int height, Color color) {
  return PaintItemSprite(width, height, [=](int, int) { return color; });
}

// A null sprite is allowed and gives a bare node without a renderer, useful as a mere position.
// The place is relative to the parent.
GameObject* DeviceChild(GameObject& parent, const char* name, std::shared_ptr<Sprite> sprite, int order, Vec3 at) {
  GameObject* child = GameObject::Create(name, parent.transform());
  child->transform()->SetLocalPosition(at);
  if (sprite) {
    auto* r = child->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
  }
  return child;
}

// The seed fixes the noise, so the same arguments give the same sound. Returns null if the clip
// cannot be made.
AudioClip::Ptr NoiseClip(const char* name, float seconds, float level, uint32_t seed) {
  constexpr int kRate = 22050;
  // A one-pole low-pass takes the harsh top off white noise.
  constexpr float kSmoothing = 0.35f;
  RandomGenerator random(seed);
  std::vector<float> samples(static_cast<size_t>(seconds * kRate));
  float low = 0;
  for (float& s : samples) {
    // Moves 35% of the way to each new draw: two draws of 1 take it from 0 to 0.35, then to about
    // 0.58. It never leaves -1 to 1, so samples stay within the level.
    low += (random.Range(-1.0f, 1.0f) - low) * kSmoothing;
    s = low * level;
  }
  auto clip = AudioClip::FromSamples(name, std::move(samples), 1, kRate);
  return clip ? *clip : nullptr;
}

// Plays the notes one after another, all of equal length. A frequency of 0 or less is a rest: its
// samples keep the zeros the vector starts with.
AudioClip::Ptr MelodyClip(const char* name, std::initializer_list<float> frequencies, float noteSeconds, float level) {
  constexpr int kRate = 22050;
  constexpr float kTwoPi = 6.2831853f;
  // Each note dies away to 1/e in a third of its length, like a plucked string.
  const float decay = noteSeconds / 3;
  size_t perNote = static_cast<size_t>(noteSeconds * kRate);
  std::vector<float> samples(perNote * frequencies.size());
  size_t at = 0;
  for (float f : frequencies) {
    for (size_t i = 0; i < perNote && f > 0; ++i) {
      float t = static_cast<float>(i) / kRate;
      // The quieter octave above gives the tone some colour. Together the two peak at about 1.14
      // times the level, so a level near 1 would exceed full scale.
      float ring = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t);
      // Time restarts at 0 with each note, so each begins at silence and has faded to about 5% (e
      // to the -3) by its end.
      samples[at + i] = level * ring * std::exp(-t / decay);
    }
    at += perNote;
  }
  auto clip = AudioClip::FromSamples(name, std::move(samples), 1, kRate);
  return clip ? *clip : nullptr;
}

void BindActivation(GameObject& root, Object* target, const char* operation) {
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(target, operation);
}

// The root must already have its PhysicalBehaviour, so build the body first. Entries are appended
// in the order of the calls.
void ContextEntry(GameObject& root, const std::string& caption, Object* target, const std::string& operation,
                  OpArg argument) {
  game::StartButtons entry;
  entry.buttonText = caption;
  entry.onClick.AddPersistent(target, operation, std::move(argument));
  root.GetComponent<game::PhysicalBehaviour>()->contextButtons.push_back(std::move(entry));
}

namespace {
ParticleSystem* Burst(GameObject& go, int count, Color color) {
  auto* particles = go.AddComponent<ParticleSystem>();
  particles->sortingOrder = 5;
  particles->main.playOnAwake = false;
  particles->main.loop = false;
  particles->main.duration = 0.5f;
  particles->main.startLifetime = MinMaxCurve(0.4f, 0.9f);
  particles->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
  particles->main.startSize = MinMaxCurve(0.05f, 0.12f);
  particles->main.gravityModifier = 0.6f;
  // In world space, sparks already thrown stay on their own course when the object moves.
  particles->main.simulationSpace = ParticleSimulationSpace::World;
  particles->main.startColor = MinMaxGradient(color, color);
  // No steady stream: the particles all come from the single burst at time 0.
  particles->emission.rateOverTime = 0.0f;
  particles->emission.bursts.push_back({0.0f, static_cast<float>(count), 1, 0.01f, 1.0f});
  return particles;
}
}  // namespace

// Stays quiet until something plays it, and sits on a child so that the parent keeps its own
// components apart.
ParticleSystem* BurstParticles(GameObject& parent, const char* name, int count, Color color) {
  return Burst(*GameObject::Create(name, parent.transform()), count, color);
}

// Puts the system on the root itself, so that the stop action applies to the whole effect object;
// do not use it on an object that must outlive the burst.
ParticleSystem* OneShotBurst(GameObject& root, int count, Color color) {
  ParticleSystem* particles = Burst(root, count, color);
  particles->main.playOnAwake = true;
  particles->main.stopAction = ParticleStopAction::Destroy;
  return particles;
}

}  // namespace content
