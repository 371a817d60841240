#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SignalTap.h"
#include "engine/audio/SourceSettings.h"

namespace engine {

class AudioMixerGroup;

// Mixes every playing voice into interleaved stereo float frames. A source is a set of
// settings with at most one main voice (Play) and any number of one-shots; voices read
// their source's settings live, so a change of volume or pitch reaches sounds already
// playing. The main thread changes state through short locked calls; Render takes the
// same lock for one block, on the device thread or offline.
class VoiceMixer {
 public:
  using SourceId = uint32_t;
  static constexpr int kDefaultVoiceLimit = 64;
  // Enough history for the largest spectrum read (8192 bins from 16384 samples).
  static constexpr int kTapFrames = 16384;

  VoiceMixer(const AudioMixerGroup* defaultGroup, int outputRate);

  void SetOutputRate(int rate);
  int outputRate() const;

  SourceId AddSource(const SourceSettings& settings);
  void RemoveSource(SourceId id);
  void Configure(SourceId id, const SourceSettings& settings);

  // Starts the main voice at startSeconds, replacing one already playing.
  bool Play(SourceId id, AudioClip::Ptr clip, double startSeconds = 0.0);
  // Adds a voice that plays the clip once at volumeScale times the source's volume.
  bool PlayOneShot(SourceId id, AudioClip::Ptr clip, float volumeScale);
  // Ends every voice of the source.
  void Stop(SourceId id);
  void SetPaused(SourceId id, bool paused);
  bool IsPaused(SourceId id) const;
  // A voice of the source is alive and the source is not paused.
  bool IsPlaying(SourceId id) const;
  // How many voices of the source are alive (its main clip and its overlapping one-shots).
  int VoicesOf(SourceId id) const;
  // The sources with at least one voice, paused or not, in ascending order, into `out`:
  // only their settings are read while mixing.
  void VoicedSources(std::vector<SourceId>& out) const;
  // Position of the main voice in seconds; 0 without one.
  double Time(SourceId id) const;
  bool SetTime(SourceId id, double seconds);

  void SetListener(std::optional<Vec3> position);
  void SetVoiceLimit(int limit);
  int voiceLimit() const;
  int liveVoices() const;
  void StopAll();

  // Overwrites frames * 2 floats at out.
  void Render(float* out, int frames);

  // The latest samples of a source's own signal (after its volume, before distance and
  // groups). The first read starts recording, so it returns silence.
  void ReadSource(SourceId id, int channel, std::span<float> out);
  // The latest samples of the final mix.
  void ReadOutput(int channel, std::span<float> out) const;

 private:
  struct Source {
    SourceSettings settings;
    bool paused = false;
    std::unique_ptr<SignalTap> tap;
    std::vector<float> block;  // this block's signal while the tap records
  };
  struct Voice {
    SourceId source;
    AudioClip::Ptr clip;
    double cursor = 0.0;  // in clip frames
    float volumeScale = 1.0f;
    float lastGain = -1.0f;  // negative until the first block, so a voice starts without a ramp
    bool main = false;
    bool finished = false;
    bool started = false;  // set once the voice has mixed a block
  };

  bool AddVoice(Voice voice);
  bool MakeRoom();
  Voice* MainVoice(SourceId id);
  const Voice* MainVoice(SourceId id) const;
  void MixVoice(Voice& v, Source& s, float* out, int frames);
  void BeginTaps(int frames);
  void EndTaps(int frames);

  mutable std::mutex mutex_;
  const AudioMixerGroup* defaultGroup_;
  int outputRate_;
  int voiceLimit_ = kDefaultVoiceLimit;
  SourceId nextId_ = 1;
  std::unordered_map<SourceId, Source> sources_;
  // The sources whose tap records: every block fills their signal, and a crowd of silent
  // sources is not walked for the few that record.
  std::vector<SourceId> tapped_;
  std::vector<Voice> voices_;
  std::optional<Vec3> listener_;
  SignalTap output_{kTapFrames};
};

}  // namespace engine
