#include "engine/io/AudioFormat.h"

#include <cstring>

namespace engine {

namespace {
// An MPEG audio frame header: 11 sync bits, then a version, layer, bit rate and sample
// rate that are not the reserved values, which keeps random data from passing.
bool IsMpegFrame(std::span<const uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
  int version = (b[1] >> 3) & 3, layer = (b[1] >> 1) & 3, bitrate = b[2] >> 4, rate = (b[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}
bool StartsWith(std::span<const uint8_t> b, const char* tag, size_t offset = 0) {
  size_t n = std::strlen(tag);
  return b.size() >= offset + n && std::memcmp(b.data() + offset, tag, n) == 0;
}
}  // namespace

AudioFormat Sniff(std::span<const uint8_t> bytes) {
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) return AudioFormat::Wav;
  if (StartsWith(bytes, "OggS")) return AudioFormat::Ogg;
  if (StartsWith(bytes, "ID3") || IsMpegFrame(bytes)) return AudioFormat::Mp3;
  return AudioFormat::Unknown;
}

const char* AudioFormatName(AudioFormat format) {
  switch (format) {
    case AudioFormat::Wav: return "wav";
    case AudioFormat::Ogg: return "ogg";
    case AudioFormat::Mp3: return "mp3";
    case AudioFormat::Unknown: break;
  }
  return "unknown";
}

}  // namespace engine
