#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

// The one sound engine of the program: the mixer with its groups, the voices, and the
// output device. Before Start (and in tests) nothing plays by itself; RenderOffline
// advances the mix by hand and returns what would have been heard.
class AudioEngine {
 public:
  static constexpr int kOutputRate = 48000;

  // Opens the output; headless runs use SDL's dummy driver. Without any device the game
  // goes on silent after one warning. True when a device someone can hear is playing.
  static bool Start(bool headless);
  static void Stop();
  static bool IsStarted();
  static std::string DriverName();
  static int outputRate();

  static AudioMixer& mixer();
  static VoiceMixer& voices();

  // Mixes the next frames into interleaved stereo floats (frames * 2 values).
  static std::vector<float> RenderOffline(int frames);
  // Mixes and discards `seconds` of sound, carrying fractions of a frame over to the next
  // call, so a fake clock can move voices on as a device would. Does nothing while a
  // device is running, since that one already does.
  static void AdvanceOffline(double seconds);
  // Silences every voice and puts the mixer's parameters back to their defaults.
  static void Reset();
};

}  // namespace engine
