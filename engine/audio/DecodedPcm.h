#pragma once
#include <vector>

namespace engine {

// What a compressed-audio decoder hands back: interleaved float samples.
struct DecodedPcm {
  int channels = 0;
  int frequency = 0;
  std::vector<float> samples;
};

}  // namespace engine
