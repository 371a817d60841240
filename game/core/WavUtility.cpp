/*
 * Converts audio clips to WAV bytes and back. FromAudioClip writes a fixed header field by field
 * and then every sample as a signed 16-bit value. ToAudioClip walks the same layout through
 * Reader, whose position moves forward with each successful read, so the order of the calls is the
 * file layout. Bad input ends in a failed Result with a message, and no samples are allocated
 * until the announced data size has been checked.
 */
#include "game/core/WavUtility.h"

#include <cstring>

namespace game {

namespace {
constexpr size_t kHeaderSize = 44;

// Low byte first, as WAV needs whatever the machine's own byte order is.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Above 1 saturates; below -1 gives -32767 (not -32768), so the range is symmetric.
int16_t ToPcm16(float s) {
  if (s > 1.0f) return 32767;
  if (s < -1.0f) return -32767;
  return static_cast<int16_t>(s * 32767.0f);
}

// Little-endian reads that fail at the end of the bytes instead of reading past it.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Tag(char out[4]) {
    if (left() < 4) return false;
    std::memcpy(out, bytes_.data() + pos_, 4);
    pos_ += 4;
    return true;
  }
  bool U16(uint16_t& v) {
    if (left() < 2) return false;
    v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    // Starts from the highest byte, so 24 00 00 00 in hex becomes 36.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + i];
    pos_ += 4;
    return true;
  }
  size_t left() const { return bytes_.size() - pos_; }
  const uint8_t* here() const { return bytes_.data() + pos_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

bool TagIs(const char tag[4], const char* expected) { return std::memcmp(tag, expected, 4) == 0; }

struct WavFormat {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
};

// The fixed fmt fields, read in order whatever the chunk's declared size.
bool ReadFormat(Reader& in, WavFormat& f) {
  // Size, format, byte rate, block align and bit depth are read only to move past them; f is
  // filled only once all the fields are there.
  uint32_t size, byteRate, rate;
  uint16_t format, channels, blockAlign, bits;
  if (!in.U32(size) || !in.U16(format) || !in.U16(channels) || !in.U32(rate) || !in.U32(byteRate) ||
      !in.U16(blockAlign) || !in.U16(bits))
    return false;
  f.channels = channels;
  f.sampleRate = rate;
  return true;
}

engine::Result<engine::AudioClip::Ptr> Fail(const std::string& message) {
  return engine::Result<engine::AudioClip::Ptr>::Fail(message);
}
}  // namespace

engine::Result<std::vector<uint8_t>> WavUtility::FromAudioClip(const engine::AudioClip* clip) {
  if (!clip) return engine::Result<std::vector<uint8_t>>::Fail("Value cannot be null. (Parameter 'clip')");
  const std::vector<float>& samples = clip->data();
  uint32_t channels = static_cast<uint32_t>(clip->channels());
  uint32_t frequency = static_cast<uint32_t>(clip->frequency());
  uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + dataSize);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the tag and this field itself, 8 bytes: 44 - 8 = 36, plus the
  // samples.
  PutU32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, static_cast<uint16_t>(channels));
  PutU32(out, frequency);
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  PutU32(out, frequency * channels * 2);
  PutU16(out, static_cast<uint16_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataSize);
  // The cast keeps the two's complement bits, so a PCM value of -1 goes out as ff ff.
  for (float s : samples) PutU16(out, static_cast<uint16_t>(ToPcm16(s)));
  return out;
}

engine::Result<engine::AudioClip::Ptr> WavUtility::ToAudioClip(std::span<const uint8_t> bytes,
                                                               const std::string& name) {
  if (bytes.empty()) return Fail("Invalid WAV file data");
  Reader in(bytes);
  char tag[4];
  uint32_t ignored;
  if (!in.Tag(tag) || !TagIs(tag, "RIFF")) return Fail("Invalid WAV file - no RIFF header");
  if (!in.U32(ignored)) return Fail("Invalid WAV file - no WAVE header");
  if (!in.Tag(tag) || !TagIs(tag, "WAVE")) return Fail("Invalid WAV file - no WAVE header");
  if (!in.Tag(tag) || !TagIs(tag, "fmt ")) return Fail("Invalid WAV file - no fmt header");
  WavFormat format;
  if (!ReadFormat(in, format)) return Fail("Invalid WAV file - the fmt header is cut short");
  // Chunk sizes are not used to skip chunks: tags are read four bytes at a time.
  do {
    // A file without a data tag ends here, when fewer than four bytes are left.
    if (!in.Tag(tag)) return Fail("Invalid WAV file - no data chunk");
  } while (!TagIs(tag, "data"));
  uint32_t dataSize;
  if (!in.U32(dataSize)) return Fail("Invalid WAV file - no data size");
  // An odd last byte is dropped: 7 bytes hold 3 values.
  size_t values = dataSize / 2;
  // The announced size is checked against what is there before anything is allocated.
  if (values > in.left() / 2) return Fail("Invalid WAV file - the data is shorter than its announced size");
  // Checked before the frame count below divides by it.
  if (format.channels == 0) return Fail("Invalid WAV file - no channels");
  std::vector<float> samples(values);
  const uint8_t* p = in.here();
  // Dividing by 32767 mirrors ToPcm16, so 32767 reads back as exactly 1; -32768, which ToPcm16
  // never writes, lands just below -1.
  for (size_t i = 0; i < values; ++i, p += 2)
    samples[i] = static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8))) / 32767.0f;
  // Whole frames only, as the clip holds frames of every channel.
  samples.resize(values / format.channels * format.channels);
  // The samples are whole frames by now: 7 values in stereo were cut to 7 / 2 * 2 = 6. A sample
  // rate too large for an int is capped at INT32_MAX rather than turning negative.
  auto clip = engine::AudioClip::FromSamples(name, std::move(samples), format.channels,
                                             static_cast<int>(std::min<uint32_t>(format.sampleRate, INT32_MAX)));
  if (!clip) return Fail("Invalid WAV file - " + clip.error());
  return clip;
}

}  // namespace game
