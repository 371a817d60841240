#include "content/sounds/FightMusic.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

namespace {
constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;
// Melody steps per bar of each loop, as scale degrees; -1 rests. Eight bars of eighths.
constexpr int kPhaseOneTune[] = {0, -1, 2, 4, 3, -1, 2, 1, 0, -1, 4, 5, 4, -1, 2, -1,
                                 0, -1, 2, 4, 6, 5, 4, 2, 1, -1, 0, 1, 2, -1, 0, -1};
constexpr int kPhaseTwoTune[] = {0, 4, 7, 4, 5, 4, 2, 4, 0, 4, 7, 9, 8, 7, 5, 4,
                                 3, 5, 7, 5, 4, 2, 1, 2, 0, 2, 4, 2, 1, -1, 0, -1};

struct Track {
  std::vector<float> samples;
  explicit Track(float seconds) : samples(static_cast<size_t>(seconds * kRate), 0.0f) {}
  float seconds() const { return static_cast<float>(samples.size()) / kRate; }
};

float Semitones(float root, int steps) { return root * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

float Degree(const FightMood& mood, int degree) {
  int octave = degree / 7, step = degree % 7;
  return Semitones(mood.rootHz * 2, mood.scale[step] + 12 * octave);
}

// One voice: odd harmonics for a hollow organ, all of them toward a saw.
float Voice(float phase, float brightness) {
  float v = 0;
  for (int h = 1; h <= 6; ++h) {
    float weight = (h % 2 == 1 ? 1.0f : brightness) / static_cast<float>(h);
    v += weight * std::sin(phase * static_cast<float>(h));
  }
  return v * 0.5f;
}

// A note with a short attack and an exponential fall, added into the track.
void Note(Track& t, float start, float length, float hz, float level, float brightness) {
  size_t from = static_cast<size_t>(start * kRate), count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && from + i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    float envelope = std::min(1.0f, s / 0.01f) * std::exp(-s / (length * 0.6f));
    t.samples[from + i] += level * envelope * Voice(kTwoPi * hz * s, brightness);
  }
}

// A kick: a sine dropping from 120 Hz; a snare: noise with a fast fall.
void Kick(Track& t, float start, float level) {
  size_t from = static_cast<size_t>(start * kRate);
  float phase = 0;
  for (size_t i = 0; i < kRate / 5 && from + i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    phase += kTwoPi * (45 + 75 * std::exp(-s * 30)) / kRate;
    t.samples[from + i] += level * std::sin(phase) * std::exp(-s * 14);
  }
}

void Snare(Track& t, float start, float level, uint32_t& seed) {
  size_t from = static_cast<size_t>(start * kRate);
  for (size_t i = 0; i < kRate / 8 && from + i < t.samples.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    float noise = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2 - 1;
    t.samples[from + i] += level * noise * std::exp(-static_cast<float>(i) / kRate * 28);
  }
}

// A held chord on the root, fifth and the scale's third, swelling or fading over its length.
void Drone(Track& t, const FightMood& mood, float start, float length, float level, bool swell) {
  size_t from = static_cast<size_t>(start * kRate), count = static_cast<size_t>(length * kRate);
  const float notes[] = {mood.rootHz, Semitones(mood.rootHz, mood.scale[2]), Semitones(mood.rootHz, 7)};
  for (size_t i = 0; i < count && from + i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate, k = s / length;
    float envelope = swell ? k * k : (1 - k) * (1 - k);
    float v = 0;
    for (float hz : notes) v += Voice(kTwoPi * hz * s, mood.brightness * 0.5f);
    t.samples[from + i] += level * envelope * v / 3;
  }
}

// A loop of the tune with a bass on each beat and drums; the tune's length sets the loop's.
Track Loop(const FightMood& mood, const int* tune, size_t steps, float tempo, float drums) {
  float eighth = 30.0f / tempo;
  Track t(eighth * static_cast<float>(steps));
  uint32_t seed = 7;
  for (size_t i = 0; i < steps; ++i) {
    float at = eighth * static_cast<float>(i);
    if (tune[i] >= 0) Note(t, at, eighth * 1.8f, Degree(mood, tune[i]), 0.35f, mood.brightness);
    if (i % 2 == 0) Note(t, at, eighth * 2, mood.rootHz / 2 * (i % 16 < 8 ? 1.0f : 1.335f), 0.4f, 0.2f);
    if (i % 4 == 0) Kick(t, at, 0.8f * drums);
    if (i % 4 == 2) Snare(t, at, 0.35f * drums, seed);
  }
  return t;
}

engine::AudioClip::Ptr Clip(const std::string& name, Track track) {
  float peak = 0;
  for (float s : track.samples) peak = std::max(peak, std::abs(s));
  if (peak > 0.8f)
    for (float& s : track.samples) s *= 0.8f / peak;
  auto clip = engine::AudioClip::FromSamples(name, std::move(track.samples), 1, kRate);
  return clip ? *clip : nullptr;
}

Track Intro(const FightMood& mood) {
  Track t(4);
  Drone(t, mood, 0, 4, 0.7f, true);
  for (int i = 0; i < 4; ++i) Kick(t, static_cast<float>(i) * 0.5f + 2, 0.5f * mood.drums);
  return t;
}

// The breakdown: the tune falls away in steps over a rumble that thins out.
Track Transition(const FightMood& mood) {
  Track t(3);
  Drone(t, mood, 0, 3, 0.6f, false);
  for (int i = 0; i < 6; ++i) Note(t, static_cast<float>(i) * 0.4f, 0.5f, Degree(mood, 6 - i), 0.4f, mood.brightness);
  uint32_t seed = 3;
  for (int i = 0; i < 3; ++i) Snare(t, 2.2f + static_cast<float>(i) * 0.2f, 0.4f * mood.drums, seed);
  return t;
}

Track Death(const FightMood& mood) {
  Track t(6);
  for (int i = 0; i < 5; ++i)
    Note(t, static_cast<float>(i) * 0.9f, 1.6f, Semitones(mood.rootHz, 12 - 2 * i), 0.35f, mood.brightness * 0.5f);
  Drone(t, mood, 0, 6, 0.5f, false);
  return t;
}
}  // namespace

FightMusic ComposeFightMusic(const FightMood& mood) {
  constexpr size_t kSteps = std::size(kPhaseOneTune);
  FightMusic music;
  music.intro = Clip(mood.name + " intro", Intro(mood));
  music.phaseOneLoop = Clip(mood.name + " phase one", Loop(mood, kPhaseOneTune, kSteps, mood.beatsPerMinute, mood.drums));
  music.phaseTwoTransition = Clip(mood.name + " breakdown", Transition(mood));
  music.phaseTwoLoop = Clip(mood.name + " phase two",
                            Loop(mood, kPhaseTwoTune, std::size(kPhaseTwoTune), mood.beatsPerMinute * 1.25f, 1));
  music.death = Clip(mood.name + " death", Death(mood));
  return music;
}

}  // namespace content
