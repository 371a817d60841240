#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/object/Object.h"

namespace engine {

// A sound as float PCM in [-1, 1], frames of interleaved channels at one frequency.
// The sample buffer never changes size after creation, so the mixer can read it on the
// device thread while the main thread rewrites samples with SetData. Clips are assets, held
// by shared pointer by their owners and by the voices playing them.
class AudioClip : public Object {
 public:
  using Ptr = std::shared_ptr<AudioClip>;
  using Loaded = std::function<void(Result<Ptr>)>;

  // Upper bound on frames x channels accepted from any source: a little over twelve
  // minutes of 44.1 kHz stereo. Decoders check it before they allocate.
  static constexpr size_t kMaxSamples = size_t{64} * 1024 * 1024;
  static constexpr int kMaxChannels = 8;
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 192000;

  // A silent clip; frames, channels and frequency must be in range.
  static Result<Ptr> Create(std::string name, int frames, int channels, int frequency);
  // A clip over the given interleaved samples (their count must be a whole number of frames).
  static Result<Ptr> FromSamples(std::string name, std::vector<float> samples, int channels, int frequency);
  // WAV, Ogg Vorbis or MP3 bytes, told apart by their leading bytes.
  static Result<Ptr> Decode(std::span<const uint8_t> bytes, std::string name);
  // Files larger than this cannot hold a clip under the sample cap in any format we read.
  static constexpr uint64_t kMaxFileBytes = uint64_t{512} * 1024 * 1024;
  // Loads waiting for the loader thread; one more is refused at once, so a scene naming
  // many files cannot queue unbounded work or memory.
  static constexpr size_t kMaxQueuedLoads = 8;

  // Reads and decodes a local file of at most `maxBytes` on the one loader thread; `done`
  // runs later on the main thread, also when the load is refused.
  static void LoadFile(const std::string& path, Loaded done, uint64_t maxBytes = kMaxFileBytes);
  // The same work done synchronously (the loader's body).
  static Result<Ptr> LoadFileNow(const std::string& path, uint64_t maxBytes = kMaxFileBytes);

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Length in frames (samples per channel).
  int samples() const { return frames_; }
  // Length in seconds.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }

  // Copies interleaved samples starting at frame `offsetFrames`; false when out of range.
  bool GetData(std::span<float> out, int offsetFrames) const;
  // Writes interleaved samples starting at frame `offsetFrames`; values are clamped to [-1, 1].
  bool SetData(std::span<const float> in, int offsetFrames);
  const std::vector<float>& data() const { return data_; }

 private:
  AudioClip(std::string n, std::vector<float> samples, int channels, int frequency);
  static std::string CheckShape(size_t sampleCount, int channels, int frequency);

  std::vector<float> data_;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
};

}  // namespace engine
