/*
 * Makes audio clips from raw samples, encoded bytes or files, and holds them as interleaved floats
 * between -1 and 1. Create, Decode and the file loads all end in FromSamples, which checks the
 * shape and copies the data through SetData. LoadFileNow reads and decodes on the calling thread,
 * while LoadFile queues the same work for one background thread and hands the result to its
 * callback through MainThread::Post.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/io/AudioFormat.h"
#include "engine/io/Files.h"
#include "engine/io/Wav.h"
#include "engine/object/MainThread.h"

namespace engine {
namespace {

Result<AudioClip::Ptr> FromDecoded(Result<PcmData> pcm, std::string name) {
  if (!pcm) return Result<AudioClip::Ptr>::Fail(pcm.error());
  return AudioClip::FromSamples(std::move(name), std::move(pcm->samples), pcm->channels, pcm->frequency);
}

// One thread loads files in the order asked, so loads never pile up as threads; it is
// started on first use and stopped and joined when the program ends.
class FileLoader {
 public:
  struct Job {
    std::string path;
    uint64_t maxBytes;
    AudioClip::Loaded done;
  };

  static FileLoader& Get() {
    static FileLoader loader;
    return loader;
  }

  ~FileLoader() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so that the loader cannot miss it between testing its wait condition
      // and going to sleep. A load under way finishes before the join returns; jobs still queued
      // are dropped without a callback.
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // False when the queue is full.
  bool Push(Job job) {
    {
      std::lock_guard lock(mutex_);
      if (queue_.size() >= AudioClip::kMaxQueuedLoads) return false;
      queue_.push_back(std::move(job));
      // Started under the lock, so two first calls cannot both start a thread.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return true;
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs without the lock, so Push does not have to wait for reading and decoding.
      Finish(std::move(job.done), AudioClip::LoadFileNow(job.path, job.maxBytes));
    }
  }

  static void Finish(AudioClip::Loaded done, Result<AudioClip::Ptr> loaded) {
    // Held by pointer because the posted lambda is not mutable: a result captured by value would
    // be const and could not be moved out.
    auto result = std::make_shared<Result<AudioClip::Ptr>>(std::move(loaded));
    MainThread::Post([result, done = std::move(done)] {
      if (done) done(std::move(*result));
    });
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

// Divides by channels, so the shape must have been checked before.
AudioClip::AudioClip(std::string n, std::vector<float> samples, int channels, int frequency)
    : data_(std::move(samples)), channels_(channels), frequency_(frequency),
      frames_(static_cast<int>(data_.size() / channels)) {
  name = std::move(n);
}

// Returns the reason for a refusal, or an empty string when the shape is accepted. Channels are
// tested first because the last test divides by them: 7 samples in 2 channels leave a remainder of
// 1 and are refused.
std::string AudioClip::CheckShape(size_t sampleCount, int channels, int frequency) {
  if (channels < 1 || channels > kMaxChannels) return "channel count " + std::to_string(channels) + " is out of range";
  if (frequency < kMinFrequency || frequency > kMaxFrequency)
    return "frequency " + std::to_string(frequency) + " Hz is out of range";
  if (sampleCount == 0) return "clip has no samples";
  if (sampleCount > kMaxSamples) return "clip is too long";
  if (sampleCount % channels != 0) return "sample count is not a whole number of frames";
  return {};
}

Result<AudioClip::Ptr> AudioClip::Create(std::string name, int frames, int channels, int frequency) {
  if (frames < 1) return Result<Ptr>::Fail("AudioClip " + name + ": frame count must be positive");
  // Widened before multiplying so that the product is not computed in int. The max keeps a
  // negative channel count from becoming a huge size; CheckShape still sees the original value and
  // refuses it.
  size_t count = static_cast<size_t>(frames) * static_cast<size_t>(std::max(channels, 1));
  if (std::string why = CheckShape(count, channels, frequency); !why.empty())
    return Result<Ptr>::Fail("AudioClip " + name + ": " + why);
  return FromSamples(std::move(name), std::vector<float>(count, 0.0f), channels, frequency);
}

Result<AudioClip::Ptr> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                              int frequency) {
  if (std::string why = CheckShape(samples.size(), channels, frequency); !why.empty())
    return Result<Ptr>::Fail("AudioClip " + name + ": " + why);
  Ptr clip(new AudioClip(std::move(name), {}, channels, frequency));
  clip->data_.resize(samples.size());
  // Must be set before SetData, which refuses any offset at or beyond the frame count.
  clip->frames_ = static_cast<int>(samples.size() / channels);
  clip->SetData(samples, 0);
  return clip;
}

Result<AudioClip::Ptr> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name) {
  // The format is judged from the content, so a wrong file extension does not matter.
  switch (Sniff(bytes)) {
    case AudioFormat::Wav:
      return FromDecoded(Wav::Decode(bytes, kMaxSamples), std::move(name));
    case AudioFormat::Ogg:
      return FromDecoded(VorbisDecoder::Decode(bytes, kMaxSamples), std::move(name));
    case AudioFormat::Mp3:
      return FromDecoded(Mp3Decoder::Decode(bytes, kMaxSamples), std::move(name));
    case AudioFormat::Unknown:
      break;
  }
  return Result<Ptr>::Fail("Unsupported audio type");
}

Result<AudioClip::Ptr> AudioClip::LoadFileNow(const std::string& path, uint64_t maxBytes) {
  if (!Files::IsFile(path)) return Result<Ptr>::Fail("Audio file not found: " + path);
  // A caller can lower the size limit but not raise it above kMaxFileBytes.
  maxBytes = std::min(maxBytes, kMaxFileBytes);
  auto size = Files::Size(path);
  if (!size || *size == 0) return Result<Ptr>::Fail("Audio file is empty: " + path);
  if (*size > maxBytes)
    return Result<Ptr>::Fail("Audio file " + path + " is larger than the limit of " + std::to_string(maxBytes) +
                             " bytes");
  auto bytes = Files::ReadBytes(path, maxBytes);
  if (!bytes) return Result<Ptr>::Fail("Could not read audio file " + path + ": " + bytes.error());
  auto clip = Decode(*bytes, std::filesystem::path(path).filename().string());
  if (!clip) return Result<Ptr>::Fail("Failed to load audio (" + path + "): " + clip.error());
  return clip;
}

void AudioClip::LoadFile(const std::string& path, Loaded done, uint64_t maxBytes) {
  // Shared because Push consumes the job even when it refuses it, and the callback is still needed
  // to report the full queue.
  auto shared = std::make_shared<Loaded>(std::move(done));
  if (FileLoader::Get().Push({path, maxBytes, [shared](Result<Ptr> r) { (*shared)(std::move(r)); }})) return;
  MainThread::Post([shared, path] {
    if (*shared) (*shared)(Result<Ptr>::Fail("Too many sounds are loading; " + path + " was not loaded"));
  });
}

// Copies from the given frame on and fills the rest of out with zeros: a stereo clip of 100 frames
// read at frame 90 into 64 floats gives 20 samples and 44 zeros. An offset equal to the frame
// count is accepted and gives only zeros.
bool AudioClip::GetData(std::span<float> out, int offsetFrames) const {
  if (offsetFrames < 0 || offsetFrames > frames_) return false;
  size_t at = static_cast<size_t>(offsetFrames) * channels_;
  size_t n = std::min(out.size(), data_.size() - at);
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
  return true;
}

// Overwrites samples in place and drops input that runs past the end; the clip does not grow.
bool AudioClip::SetData(std::span<const float> in, int offsetFrames) {
  if (offsetFrames < 0 || offsetFrames >= frames_) return false;
  size_t at = static_cast<size_t>(offsetFrames) * channels_;
  size_t n = std::min(in.size(), data_.size() - at);
  for (size_t i = 0; i < n; ++i) {
    float v = in[i];
    // NaN needs its own test because clamp would let it through; infinities become silence as
    // well, not full volume.
    data_[at + i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
  return true;
}

}  // namespace engine
