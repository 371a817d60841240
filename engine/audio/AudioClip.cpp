#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/object/MainThread.h"

namespace engine {
namespace {

enum class Container { Wav, Ogg, Mp3, Unknown };

Container Detect(std::span<const uint8_t> b) {
  auto starts = [&](const char* tag, size_t at = 0) {
    size_t n = std::char_traits<char>::length(tag);
    return b.size() >= at + n && std::equal(tag, tag + n, b.begin() + at);
  };
  if (starts("RIFF") && starts("WAVE", 8)) return Container::Wav;
  if (starts("OggS")) return Container::Ogg;
  if (starts("ID3") || (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) return Container::Mp3;
  return Container::Unknown;
}

Result<AudioClip::Ptr> FromDecoded(Result<DecodedPcm> pcm, std::string name) {
  if (!pcm) return Result<AudioClip::Ptr>::Fail(pcm.error());
  return AudioClip::FromSamples(std::move(name), std::move(pcm->samples), pcm->channels, pcm->frequency);
}

// Files larger than this cannot hold a clip under the sample cap in any format we read.
constexpr std::streamoff kMaxFileBytes = 512LL * 1024 * 1024;

}  // namespace

AudioClip::AudioClip(std::string n, std::vector<float> samples, int channels, int frequency)
    : data_(std::move(samples)), channels_(channels), frequency_(frequency),
      frames_(static_cast<int>(data_.size() / channels)) {
  name = std::move(n);
}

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
  clip->frames_ = static_cast<int>(samples.size() / channels);
  clip->SetData(samples, 0);
  return clip;
}

Result<AudioClip::Ptr> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name) {
  switch (Detect(bytes)) {
    case Container::Ogg:
      return FromDecoded(VorbisDecoder::Decode(bytes, kMaxSamples), std::move(name));
    case Container::Mp3:
      return FromDecoded(Mp3Decoder::Decode(bytes, kMaxSamples), std::move(name));
    case Container::Wav:
      return Result<Ptr>::Fail("WAV decoding is not available in this build");
    case Container::Unknown:
      break;
  }
  return Result<Ptr>::Fail("Unsupported audio type");
}

Result<AudioClip::Ptr> AudioClip::LoadFileNow(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Result<Ptr>::Fail("Audio file not found: " + path);
  std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxFileBytes) return Result<Ptr>::Fail("Audio file is empty or too large: " + path);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Result<Ptr>::Fail("Could not read audio file: " + path);
  auto clip = Decode(bytes, path.substr(path.find_last_of("/\\") + 1));
  if (!clip) return Result<Ptr>::Fail("Failed to load audio (" + path + "): " + clip.error());
  return clip;
}

void AudioClip::LoadFile(const std::string& path, Loaded done) {
  std::thread([path, done = std::move(done)]() mutable {
    auto result = std::make_shared<Result<Ptr>>(LoadFileNow(path));
    MainThread::Post([result, done = std::move(done)] {
      if (done) done(std::move(*result));
    });
  }).detach();
}

bool AudioClip::GetData(std::span<float> out, int offsetFrames) const {
  if (offsetFrames < 0 || offsetFrames > frames_) return false;
  size_t at = static_cast<size_t>(offsetFrames) * channels_;
  size_t n = std::min(out.size(), data_.size() - at);
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
  return true;
}

bool AudioClip::SetData(std::span<const float> in, int offsetFrames) {
  if (offsetFrames < 0 || offsetFrames >= frames_) return false;
  size_t at = static_cast<size_t>(offsetFrames) * channels_;
  size_t n = std::min(in.size(), data_.size() - at);
  for (size_t i = 0; i < n; ++i) {
    float v = in[i];
    data_[at + i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
  return true;
}

}  // namespace engine
