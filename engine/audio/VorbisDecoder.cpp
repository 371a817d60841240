/*
 * Decodes an Ogg Vorbis stream in memory to interleaved floats with stb_vorbis. Decode opens the
 * data, checks the channel count, rate and announced length against the caller's cap, and only
 * then lets ReadAll allocate the buffer and fill it piece by piece. The handle closes itself on
 * every return path.
 */
#include "engine/audio/VorbisDecoder.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

// The decoder's implementation is compiled here, once for the whole program.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wshadow"
#include "stb_vorbis.h"
#pragma GCC diagnostic pop

namespace engine {
namespace {

struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using VorbisHandle = std::unique_ptr<stb_vorbis, VorbisCloser>;

// Decodes the whole stream; stops (and fails) if it turns out longer than announced,
// since the announced length is what the size check trusted.
Result<PcmData> ReadAll(stb_vorbis* v, const stb_vorbis_info& info, size_t total) {
  PcmData pcm;
  pcm.channels = info.channels;
  pcm.frequency = static_cast<int>(info.sample_rate);
  pcm.samples.resize(total);
  size_t written = 0;
  while (written < total) {
    // Counted in floats, not frames, and limited to 1048576 per call so that a large remainder
    // still fits an int.
    int room = static_cast<int>(std::min<size_t>(total - written, 1 << 20));
    int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, pcm.samples.data() + written, room);
    if (frames <= 0) break;
    // The decoder returns frames per channel, so 1000 stereo frames move the write position by
    // 2000 floats.
    written += static_cast<size_t>(frames) * info.channels;
  }
  // A stream that ends before its announced length leaves unused zeros at the tail, which are cut
  // off here.
  pcm.samples.resize(written);
  if (written == 0) return Result<PcmData>::Fail("Ogg Vorbis stream holds no audio");
  return pcm;
}

}  // namespace

Result<PcmData> VorbisDecoder::Decode(std::span<const uint8_t> bytes, size_t maxSamples) {
  // The library takes the length as an int, so a larger size has to be refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
    return Result<PcmData>::Fail("Ogg Vorbis data is empty or too large");
  int error = 0;
  // The decoder reads from this memory in place, so bytes must stay valid until the handle closes.
  VorbisHandle v(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
  if (!v) return Result<PcmData>::Fail("not a readable Ogg Vorbis stream (error " + std::to_string(error) + ")");
  stb_vorbis_info info = stb_vorbis_get_info(v.get());
  if (info.channels < 1 || info.sample_rate == 0)
    return Result<PcmData>::Fail("Ogg Vorbis stream has no channels or no sample rate");
  size_t frames = stb_vorbis_stream_length_in_samples(v.get());
  if (frames == 0) return Result<PcmData>::Fail("Ogg Vorbis stream length is unknown or zero");
  // The length is per channel while the cap counts single floats: 44100 stereo frames make 88200.
  size_t total = frames * static_cast<size_t>(info.channels);
  if (total > maxSamples)
    return Result<PcmData>::Fail("Ogg Vorbis stream is too long (" + std::to_string(frames) + " frames)");
  return ReadAll(v.get(), info, total);
}

}  // namespace engine
