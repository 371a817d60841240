/*
 * Turns separate colour and alpha keys into a colour for any time. SetKeys tidies both lists into
 * at most kMaxKeys finite, ordered times, and Evaluate relies on that order when it searches each
 * list through Locate. The two lists are searched independently, so their key times need not
 * match.
 */
#include "engine/render/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <typename Key>
void Tidy(std::vector<Key>& keys) {
  // The cut comes before the sort, so the keys dropped are the last ones passed in, not those with
  // the latest times.
  if (keys.size() > Gradient::kMaxKeys) keys.resize(Gradient::kMaxKeys);
  for (Key& k : keys) k.time = std::isfinite(k.time) ? Mathf::Clamp01(k.time) : 0.0f;
  // Stable, so keys sharing a time keep the order they were given in.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index of the last key at or before `t` and the blend towards the next one.
template <typename Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float t, GradientMode mode) {
  if (t <= keys.front().time) return {0, 0.0f};
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const Key &a = keys[i], &b = keys[i + 1];
    if (t < b.time) {
      if (mode == GradientMode::Fixed) return {i + 1, 0.0f};
      float span = b.time - a.time;
      // With keys at 0.2 and 0.6, t = 0.3 gives (0.3 - 0.2) / 0.4 = 0.25.
      return {i, span > 0 ? (t - a.time) / span : 0.0f};
    }
  }
  return {keys.size() - 1, 0.0f};
}

}  // namespace

Gradient Gradient::Constant(Color c) {
  Gradient g;
  g.SetKeys({{c, 0.0f}, {c, 1.0f}}, {{c.a, 0.0f}, {c.a, 1.0f}});
  return g;
}

Gradient Gradient::TwoColors(Color start, Color end) {
  Gradient g;
  g.SetKeys({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
  return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
  Tidy(colors_);
  Tidy(alphas_);
}

Color Gradient::Evaluate(float time) const {
  float t = std::isfinite(time) ? Mathf::Clamp01(time) : 0.0f;
  Color c = Color::white();
  if (!colors_.empty()) {
    auto [i, f] = Locate(colors_, t, mode);
    // A blend above zero comes only with an index that has a next key, so i + 1 stays in range.
    c = f > 0 ? Color::Lerp(colors_[i].color, colors_[i + 1].color, f) : colors_[i].color;
  }
  c.a = 1.0f;
  if (!alphas_.empty()) {
    auto [i, f] = Locate(alphas_, t, mode);
    c.a = f > 0 ? Mathf::Lerp(alphas_[i].alpha, alphas_[i + 1].alpha, f) : alphas_[i].alpha;
  }
  return c;
}

}  // namespace engine
