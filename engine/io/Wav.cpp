/*
 * Converts between interleaved float samples and WAV bytes. Encoding writes a fixed 44-byte header
 * followed by 16-bit samples. Decoding walks the chunks in file order: the format chunk is checked
 * and kept, and the first data chunk after it is turned into floats by that format and ends the
 * walk. Numbers are assembled byte by byte, so the result does not depend on the machine's byte
 * order.
 */
#include "engine/io/Wav.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {

namespace {

using R = Result<PcmData>;

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
// 16-bit values map to value / 32768 and back, so decoding what was encoded is exact.
constexpr float kScale16 = 32768.0f;

uint32_t U32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Little-endian writers that advance the output pointer.
void Put32(uint8_t*& p, uint32_t v) {
  for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t*& p, uint16_t v) {
  *p++ = static_cast<uint8_t>(v);
  *p++ = static_cast<uint8_t>(v >> 8);
}
// Copies exactly four characters and no terminator, so a shorter tag must be padded, as "fmt " is.
void PutTag(uint8_t*& p, const char* tag) {
  std::memcpy(p, tag, 4);
  p += 4;
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  int blockAlign = 0;
};

// Accepts only formats that Sample can read. Once this succeeds, blockAlign is at least 1, which
// Decode relies on when dividing by it.
Status ReadFormat(const uint8_t* p, uint32_t size, Format& f) {
  if (size < 16) return Status::Fail("WAV decode: format chunk too short");
  f.tag = U16(p);
  f.channels = U16(p + 2);
  // Capped so that a rate above INT32_MAX cannot turn negative in the int.
  f.frequency = static_cast<int>(std::min<uint32_t>(U32(p + 4), INT32_MAX));
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  // The sub-format starts at byte 24, hence the 26. A shorter extensible chunk keeps its tag and
  // is refused on the next line.
  if (f.tag == kExtensible && size >= 26) f.tag = U16(p + 24);  // the sub-format's first two bytes
  if (f.tag != kPcm && f.tag != kFloat) return Status::Fail("WAV decode: unsupported encoding " + std::to_string(f.tag));
  bool bitsOk = f.tag == kFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) return Status::Fail("WAV decode: unsupported sample size of " + std::to_string(f.bits) + " bits");
  if (f.channels < 1 || f.channels > Wav::kMaxChannels)
    return Status::Fail("WAV decode: unsupported channel count " + std::to_string(f.channels));
  if (f.frequency < 1) return Status::Fail("WAV decode: sample rate of 0");
  // Stereo 16-bit must say 2 * 16 / 8 = 4. Decode steps by bits / 8, so with a matching block size
  // the samples of whole frames exactly fill those frames.
  if (f.blockAlign != f.channels * f.bits / 8) return Status::Fail("WAV decode: block size does not match the format");
  return Status::Ok();
}

float Sample(const uint8_t* p, const Format& f) {
  switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1, 255 gives 127 / 128.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(p)) / kScale16;
    case 24: {
      // The three bytes go into the top of the word so that the sign bit lands in bit 31: 00 00 80
      // becomes 0x80000000, which is -1.
      uint32_t v = uint32_t{p[0]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 24;
      return static_cast<float>(static_cast<int32_t>(v) / 2147483648.0);
    }
    default:
      if (f.tag == kFloat) {
        float v;
        uint32_t bits = U32(p);
        std::memcpy(&v, &bits, sizeof v);
        // NaN and infinities become silence, as they do in Encode.
        return std::isfinite(v) ? v : 0.0f;
      }
      return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
  }
}

}  // namespace

std::vector<uint8_t> Wav::Encode(std::span<const float> samples, int channels, int frequency) {
  channels = std::max(channels, 1);
  // An incomplete last frame is dropped: 5 stereo samples give 2 frames, so 4 samples and 8 data
  // bytes.
  size_t frames = samples.size() / static_cast<size_t>(channels);
  uint32_t dataSize = static_cast<uint32_t>(frames * static_cast<size_t>(channels) * 2);
  std::vector<uint8_t> out(44 + size_t{dataSize});
  uint8_t* p = out.data();
  PutTag(p, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data header make 36.
  Put32(p, 36 + dataSize);
  PutTag(p, "WAVE");
  PutTag(p, "fmt ");
  Put32(p, 16);
  Put16(p, kPcm);
  Put16(p, static_cast<uint16_t>(channels));
  Put32(p, static_cast<uint32_t>(frequency));
  Put32(p, static_cast<uint32_t>(frequency) * static_cast<uint32_t>(channels) * 2);
  Put16(p, static_cast<uint16_t>(channels * 2));
  Put16(p, 16);
  PutTag(p, "data");
  Put32(p, dataSize);
  for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i) {
    float s = std::isfinite(samples[i]) ? samples[i] : 0.0f;
    long v = std::lround(s * kScale16);
    // 1.0 scales to 32768, one more than 16 bits hold, so it is stored as 32767; -1.0 fits
    // exactly.
    Put16(p, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768L, 32767L))));
  }
  return out;
}

Result<PcmData> Wav::Decode(std::span<const uint8_t> bytes, size_t maxSamples) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return R::Fail("WAV decode: not a RIFF/WAVE file");
  // A RIFF size past the end of the data is common (streamed writers); one short of it
  // ends the file early.
  size_t end = std::min<size_t>(bytes.size(), size_t{U32(bytes.data() + 4)} + 8);
  Format format;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= end;) {
    const uint8_t* chunk = bytes.data() + at;
    uint32_t size = U32(chunk + 4);
    size_t body = at + 8;
    // The loop condition guarantees body <= end, so this subtraction cannot wrap, and no read
    // below goes past the end.
    if (size > end - body)
      return R::Fail("WAV decode: chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' claims " +
                     std::to_string(size) + " bytes but only " + std::to_string(end - body) + " remain");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (auto r = ReadFormat(bytes.data() + body, size, format); !r) return R::Fail(r.error());
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return R::Fail("WAV decode: data before the format chunk");
      // Bytes after the last whole frame are ignored: 10 bytes at a block size of 4 make 2 frames.
      size_t frames = size / static_cast<size_t>(format.blockAlign);
      size_t count = frames * static_cast<size_t>(format.channels);
      if (count > maxSamples)
        return R::Fail("WAV decode: " + std::to_string(count) + " samples exceed the limit of " + std::to_string(maxSamples));
      PcmData pcm{format.channels, format.frequency, std::vector<float>(count)};
      size_t step = static_cast<size_t>(format.bits / 8);
      for (size_t i = 0; i < count; ++i) pcm.samples[i] = Sample(bytes.data() + body + i * step, format);
      return pcm;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  return R::Fail(haveFormat ? "WAV decode: no data chunk" : "WAV decode: no format chunk");
}

}  // namespace engine
