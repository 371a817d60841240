/*
 * Computes magnitude spectra with KISS FFT. FromLatest checks the bin count, has the caller's
 * fetch fill a buffer of twice that many samples and passes it to Compute, which windows the
 * signal, transforms it and rescales the magnitudes to sine amplitudes.
 */
#include "engine/audio/Spectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

struct ConfigFree {
  void operator()(kiss_fftr_state* c) const { kiss_fftr_free(c); }
};

}  // namespace

bool Spectrum::IsValidBinCount(size_t bins) {
  // Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 96 & 95 is
  // 64.
  return bins >= kMinBins && bins <= kMaxBins && (bins & (bins - 1)) == 0;
}

float Spectrum::WindowWeight(FFTWindow window, int index, int length) {
  // A single point has no span, and length - 1 would be a zero divisor below.
  if (length < 2) return 1.0f;
  double x = kTwoPi * index / (length - 1);
  switch (window) {
    case FFTWindow::Rectangular:
      return 1.0f;
    case FFTWindow::Hanning:
      return static_cast<float>(0.5 - 0.5 * std::cos(x));
    case FFTWindow::Blackman:
      return static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x));
  }
  return 1.0f;
}

bool Spectrum::Compute(std::span<const float> signal, std::span<float> bins, FFTWindow window) {
  std::fill(bins.begin(), bins.end(), 0.0f);
  if (!IsValidBinCount(bins.size()) || signal.size() != bins.size() * 2) return false;
  int n = static_cast<int>(signal.size());
  std::unique_ptr<kiss_fftr_state, ConfigFree> cfg(kiss_fftr_alloc(n, 0, nullptr, nullptr));
  if (!cfg) return false;
  std::vector<kiss_fft_scalar> in(n);
  double weightSum = 0.0;
  for (int i = 0; i < n; ++i) {
    float w = WindowWeight(window, i, n);
    // The window lowers the peak in proportion to its total weight, so the sum is kept for the
    // scale.
    weightSum += w;
    in[i] = signal[i] * w;
  }
  // A real transform of n samples yields n / 2 + 1 values. For 128 samples that is 65, and the 64
  // bins leave out the last, at half the sample rate.
  std::vector<kiss_fft_cpx> out(n / 2 + 1);
  kiss_fftr(cfg.get(), in.data(), out.data());
  // A sine of amplitude A gives a peak of A * sum(w) / 2; scale that back to A.
  float scale = static_cast<float>(2.0 / weightSum);
  for (size_t k = 0; k < bins.size(); ++k) bins[k] = std::hypot(out[k].r, out[k].i) * scale;
  return true;
}

bool Spectrum::FromLatest(std::span<float> bins, FFTWindow window,
                          const std::function<void(std::span<float>)>& fetch) {
  if (!IsValidBinCount(bins.size())) {
    std::fill(bins.begin(), bins.end(), 0.0f);
    Log::Error("Spectrum: " + std::to_string(bins.size()) + " bins is not a power of two from 64 to 8192");
    return false;
  }
  std::vector<float> signal(bins.size() * 2);
  fetch(signal);
  return Compute(signal, bins, window);
}

}  // namespace engine
