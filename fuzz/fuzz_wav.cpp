/*
 * Sniffs the input's format, then decodes it as WAV.
 */
#include <cstddef>
#include <cstdint>

#include "engine/io/AudioFormat.h"
#include "engine/io/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kCap = 1 << 20;
  engine::Sniff({data, size});
  auto pcm = engine::Wav::Decode({data, size}, kCap);
  // The channel test precedes the modulo, which would divide by zero at 0.
  if (pcm && (pcm->samples.size() > kCap || pcm->channels < 1 || pcm->samples.size() % pcm->channels != 0))
    __builtin_trap();
  return 0;
}
