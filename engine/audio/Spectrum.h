#pragma once
#include <functional>
#include <span>

namespace engine {

enum class FFTWindow { Rectangular, Hanning, Blackman };

// Magnitude spectrum of a block of samples. N bins span 0 Hz up to half the sample rate,
// so bin k is centred on k * rate / (2N). The transform reads the latest 2N samples;
// values are scaled so a full-scale sine reads about 1 in its bin.
class Spectrum {
 public:
  static constexpr int kMinBins = 64;
  static constexpr int kMaxBins = 8192;

  static bool IsValidBinCount(size_t bins);
  // signal holds 2 * bins.size() samples. False (bins zeroed) for a bin count that is not
  // a power of two in [kMinBins, kMaxBins] or a signal of the wrong length.
  static bool Compute(std::span<const float> signal, std::span<float> bins, FFTWindow window);
  // Fills bins from the 2N latest samples that `fetch` writes; logs an error and zeroes
  // the bins for a bad bin count.
  static bool FromLatest(std::span<float> bins, FFTWindow window, const std::function<void(std::span<float>)>& fetch);
  static float WindowWeight(FFTWindow window, int index, int length);
};

}  // namespace engine
