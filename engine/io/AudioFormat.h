#pragma once
#include <cstdint>
#include <span>

namespace engine {

enum class AudioFormat { Unknown, Wav, Ogg, Mp3 };

// Tells a sound file's kind from its first bytes: "RIFF"+"WAVE", "OggS", or an ID3 tag or
// an MPEG audio frame header for MP3.
AudioFormat Sniff(std::span<const uint8_t> bytes);
const char* AudioFormatName(AudioFormat format);

}  // namespace engine
