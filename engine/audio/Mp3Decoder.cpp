/*
 * Decodes a complete MP3 held in memory into interleaved float samples through libmpg123's feed
 * interface. OpenFeed prepares a handle limited to float output, Decode pushes the input in once
 * and then drains the decoder in 64 KiB pieces, and Append copies each piece while keeping the
 * total within the caller's cap. Failures come back as a Result with a message, and the handle is
 * released on every return path.
 */
#include "engine/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Mp3Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

Result<Mp3Handle> OpenFeed() {
  // Needed by library versions before 1.27; harmless (and thread-safe once) after.
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int err = MPG123_OK;
  Mp3Handle h(mpg123_new(nullptr, &err));
  if (!h) return Result<Mp3Handle>::Fail(std::string("MP3 decoder unavailable: ") + mpg123_plain_strerror(err));
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Only float output, at whatever rate and channel count the stream has.
  mpg123_format_none(h.get());
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_feed(h.get()) != MPG123_OK) return Result<Mp3Handle>::Fail("MP3 decoder could not start");
  return Result<Mp3Handle>(std::move(h));
}

// Appends decoded bytes as floats; false once the cap would be passed.
bool Append(PcmData& pcm, const unsigned char* out, size_t bytes, size_t maxSamples) {
  size_t count = bytes / sizeof(float);
  // Checked before growing, so a piece that would cross the cap is dropped whole and pcm stays
  // unchanged.
  if (pcm.samples.size() + count > maxSamples) return false;
  size_t at = pcm.samples.size();
  pcm.samples.resize(at + count);
  std::memcpy(pcm.samples.data() + at, out, count * sizeof(float));
  return true;
}

}  // namespace

Result<PcmData> Mp3Decoder::Decode(std::span<const uint8_t> bytes, size_t maxSamples) {
  if (bytes.empty()) return Result<PcmData>::Fail("MP3 data is empty");
  auto opened = OpenFeed();
  if (!opened) return Result<PcmData>::Fail(opened.error());
  mpg123_handle* h = opened->get();
  PcmData pcm;
  std::vector<unsigned char> out(64 * 1024);
  const unsigned char* in = bytes.data();
  size_t inSize = bytes.size();
  for (;;) {
    size_t done = 0;
    int rc = mpg123_decode(h, in, inSize, out.data(), out.size(), &done);
    in = nullptr;  // the whole input was fed on the first call
    inSize = 0;
    if (rc == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(h, &rate, &channels, &encoding);
      // The first announcement finds channels at 0 and is accepted. A repeat of the same format
      // passes too, but a different one cannot share a buffer that has a single rate and channel
      // count.
      if (pcm.channels != 0 && (channels != pcm.channels || rate != pcm.frequency))
        return Result<PcmData>::Fail("MP3 stream changes format midway");
      pcm.channels = channels;
      pcm.frequency = static_cast<int>(rate);
    }
    // Output is taken before rc is judged, because the call that asks for more input may also have
    // delivered samples.
    if (done > 0 && !Append(pcm, out.data(), done, maxSamples))
      return Result<PcmData>::Fail("MP3 stream is too long");
    // All input has been fed, so a request for more is the normal end of the stream.
    if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
      return Result<PcmData>::Fail(std::string("MP3 stream is damaged: ") + mpg123_plain_strerror(rc));
  }
  if (pcm.channels <= 0 || pcm.samples.empty()) return Result<PcmData>::Fail("no MP3 audio found in the data");
  // Drops an incomplete last frame: 7 stereo samples become 7 / 2 * 2 = 6.
  pcm.samples.resize(pcm.samples.size() / pcm.channels * pcm.channels);
  return pcm;
}

}  // namespace engine
