/*
 * Shrinks RGBA pictures by averaging the area each new pixel covers. Spans works out the covered
 * source indices and their weights for columns and rows separately, and FitWithin multiplies the
 * two weights for each source pixel. One float row gathers the sums and is cleared for each output
 * row, then divided out into bytes.
 */
#include "engine/io/ImageScaling.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// For each destination index along one axis, the source span it covers with the weight
// of every source index in it.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

// The weights of one span add up to 1, up to rounding. From 5 to 2 the scale is 2.5: index 0
// covers 0 to 2.5 with weights 0.4, 0.4, 0.2, and index 1 starts at source 2 with 0.2, 0.4, 0.4.
std::vector<Span> Spans(int from, int to) {
  std::vector<Span> spans(static_cast<size_t>(to));
  double scale = static_cast<double>(from) / to;
  for (int d = 0; d < to; ++d) {
    double lo = d * scale, hi = (d + 1) * scale;
    Span& s = spans[static_cast<size_t>(d)];
    s.first = static_cast<int>(std::floor(lo));
    // Rounding can put hi slightly past the end, so the last index is held inside the source.
    int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
    for (int i = s.first; i <= last; ++i)
      s.weights.push_back(static_cast<float>((std::min<double>(hi, i + 1) - std::max<double>(lo, i)) / scale));
  }
  return spans;
}

}  // namespace

PixelImage ImageScaling::FitWithin(PixelImage image, int maxSide) {
  int longer = std::max(image.width, image.height);
  // The loops below index by width and height, so a buffer of another size is returned untouched.
  if (maxSide <= 0 || longer <= maxSide || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    return image;
  double ratio = static_cast<double>(maxSide) / longer;
  // A thin side may round to 0, as 2 does at ratio 0.1, and is kept at one pixel.
  int w = std::max(1, static_cast<int>(std::lround(image.width * ratio)));
  int h = std::max(1, static_cast<int>(std::lround(image.height * ratio)));
  std::vector<Span> across = Spans(image.width, w), down = Spans(image.height, h);
  // Colours are averaged weighted by their alpha, so transparent pixels lend no colour.
  std::vector<float> row(size_t(w) * 4);
  PixelImage out{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
  for (int y = 0; y < h; ++y) {
    std::fill(row.begin(), row.end(), 0.0f);
    const Span& dy = down[static_cast<size_t>(y)];
    for (size_t k = 0; k < dy.weights.size(); ++k) {
      const uint8_t* src = image.rgba.data() + size_t(dy.first + static_cast<int>(k)) * size_t(image.width) * 4;
      for (int x = 0; x < w; ++x) {
        const Span& dx = across[static_cast<size_t>(x)];
        float* acc = row.data() + size_t(x) * 4;
        for (size_t j = 0; j < dx.weights.size(); ++j) {
          const uint8_t* p = src + size_t(dx.first + static_cast<int>(j)) * 4;
          float weight = dx.weights[j] * dy.weights[k];
          float a = p[3] * weight;
          acc[0] += p[0] * a;
          acc[1] += p[1] * a;
          acc[2] += p[2] * a;
          acc[3] += a;
        }
      }
    }
    uint8_t* dst = out.rgba.data() + size_t(y) * size_t(w) * 4;
    for (int x = 0; x < w; ++x) {
      const float* acc = row.data() + size_t(x) * 4;
      // An opaque red and a transparent pixel, half each, sum to alpha 127.5; dividing by it
      // restores red 255, and the stored alpha rounds to 128.
      float alpha = acc[3];
      for (int c = 0; c < 3; ++c)
        dst[x * 4 + c] = alpha > 0 ? static_cast<uint8_t>(std::clamp(acc[c] / alpha + 0.5f, 0.0f, 255.0f)) : 0;
      dst[x * 4 + 3] = static_cast<uint8_t>(std::clamp(alpha + 0.5f, 0.0f, 255.0f));
    }
  }
  return out;
}

}  // namespace engine
