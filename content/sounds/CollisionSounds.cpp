/*
 * Supplies the synthesised sounds for impacts, shattering and clicks, each rendered on first
 * request and then kept. For an impact, RecipeFor picks the recipe by material and CollisionSounds
 * renders it at three detunings into a list stored under that material. The lists live in static
 * storage, so the returned references stay valid.
 */
#include "content/sounds/CollisionSounds.h"

#include <map>
#include <string>

#include "content/sounds/ImpactSynth.h"

namespace content {

namespace {
using Recipe = ImpactSynth::Recipe;

// The braces fill Recipe by position: the partials first, then four plain numbers, so their order
// matters. Flesh, Other and values without a case share the recipe at the end.
Recipe RecipeFor(game::MaterialType material) {
  switch (material) {
    case game::MaterialType::Wood:  // hollow, quickly damped box resonance
      return {{{140, 1.0f, 0.045f}, {310, 0.5f, 0.03f}, {560, 0.2f, 0.02f}}, 0.6f, 0.012f, 0.6f, 0.25f};
    case game::MaterialType::Metal:  // inharmonic partials that ring on
      return {{{420, 0.8f, 0.35f}, {1130, 0.55f, 0.22f}, {2250, 0.3f, 0.12f}, {3410, 0.15f, 0.06f}},
              0.35f, 0.006f, 0.2f, 0.6f};
    case game::MaterialType::Brick:  // mostly a dark knock
      return {{{95, 0.6f, 0.04f}, {230, 0.25f, 0.025f}}, 1.0f, 0.02f, 0.85f, 0.22f};
    case game::MaterialType::Glass:  // bright, short and high
      return {{{2630, 0.7f, 0.08f}, {4170, 0.45f, 0.05f}, {6010, 0.2f, 0.03f}}, 0.3f, 0.003f, 0.0f, 0.3f};
    case game::MaterialType::Flesh:
    case game::MaterialType::Other:
      break;
  }
  return {{{180, 0.8f, 0.05f}, {420, 0.3f, 0.03f}}, 0.5f, 0.015f, 0.5f, 0.25f};
}
}  // namespace

const std::vector<engine::AudioClip::Ptr>& CollisionSounds(game::MaterialType material) {
  static std::map<game::MaterialType, std::vector<engine::AudioClip::Ptr>> cache;
  // One lookup both finds and inserts: a new material gets an empty list to fill, a known one
  // returns at once, even if its list stayed empty.
  auto [it, made] = cache.try_emplace(material);
  if (!made) return it->second;
  constexpr float kRatios[] = {1.0f, 0.93f, 1.08f};
  Recipe recipe = RecipeFor(material);
  for (int i = 0; i < 3; ++i) {
    std::string name = "Impact " + std::to_string(static_cast<int>(material)) + "." + std::to_string(i);
    // A clip that comes back null is left out, so the list may hold fewer than three. The last
    // argument runs 977, 1954, 2931.
    if (auto clip = ImpactSynth::Render(name, ImpactSynth::Detuned(recipe, kRatios[i]), 977u * (i + 1)))
      it->second.push_back(clip);
  }
  return it->second;
}

const std::vector<engine::AudioClip::Ptr>& ShatterSounds() {
  static const std::vector<engine::AudioClip::Ptr> clips = [] {
    const Recipe shatter{{{3150, 0.5f, 0.12f}, {4720, 0.45f, 0.09f}, {5380, 0.35f, 0.07f}, {7040, 0.25f, 0.05f}},
                         0.9f, 0.09f, 0.1f, 0.6f};
    std::vector<engine::AudioClip::Ptr> out;
    // The loop bound below must match the number of ratios.
    constexpr float kRatios[] = {1.0f, 0.9f};
    for (int i = 0; i < 2; ++i)
      if (auto clip = ImpactSynth::Render("Shatter " + std::to_string(i), ImpactSynth::Detuned(shatter, kRatios[i]),
                                          131u * (i + 1)))
        out.push_back(clip);
    return out;
  }();
  return clips;
}

// Unlike the lists, this passes on a null clip if rendering gave one.
engine::AudioClip::Ptr ClickSound() {
  static engine::AudioClip::Ptr clip = ImpactSynth::Render("Click", {{{1800, 0.6f, 0.008f}}, 0.4f, 0.002f, 0.0f, 0.04f}, 3);
  return clip;
}

}  // namespace content
