/*
 * Works out the effect settings for one camera position. The constructor builds a default object
 * of each kind and a clone of each to work on. Update first writes the default values back, then
 * lets each volume that passes its checks blend in its overridden parameters. The working objects
 * are changed in place, so pointers from GetComponent stay usable across updates.
 */
#include "engine/render/VolumeStack.h"

#include <typeinfo>

#include "engine/object/GameObject.h"
#include "engine/render/Bloom.h"
#include "engine/render/ChromaticAberration.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/ColorLookup.h"
#include "engine/render/FilmGrain.h"
#include "engine/render/GradingExtras.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Tonemapping.h"
#include "engine/render/Vignette.h"
#include "engine/render/Volume.h"
#include "engine/render/VolumeProfile.h"
#include "engine/render/WhiteBalance.h"

namespace engine {

VolumeStack::VolumeStack() {
  defaults_.push_back(std::make_unique<Tonemapping>());
  defaults_.push_back(std::make_unique<ColorAdjustments>());
  defaults_.push_back(std::make_unique<WhiteBalance>());
  defaults_.push_back(std::make_unique<Vignette>());
  defaults_.push_back(std::make_unique<Bloom>());
  defaults_.push_back(std::make_unique<FilmGrain>());
  defaults_.push_back(std::make_unique<ChromaticAberration>());
  defaults_.push_back(std::make_unique<LensDistortion>());
  defaults_.push_back(std::make_unique<ColorLookup>());
  defaults_.push_back(std::make_unique<ColorCurves>());
  defaults_.push_back(std::make_unique<ChannelMixer>());
  defaults_.push_back(std::make_unique<SplitToning>());
  defaults_.push_back(std::make_unique<ShadowsMidtonesHighlights>());
  defaults_.push_back(std::make_unique<LiftGammaGain>());
  defaults_.push_back(std::make_unique<PaniniProjection>());
  // Cloning in order keeps index i the same kind in both lists, which Reset relies on.
  for (const auto& d : defaults_) components_.push_back(d->Clone());
}

void VolumeStack::Reset() {
  for (size_t i = 0; i < components_.size(); ++i) {
    auto target = components_[i]->parameters(), source = defaults_[i]->parameters();
    for (size_t k = 0; k < target.size(); ++k) target[k]->SetFrom(*source[k]);
  }
}

void VolumeStack::Update(Vec2 position, int layerMask) {
  Reset();
  for (Volume* v : Volume::activeVolumes()) {
    const GameObject* go = v->gameObject();
    // The default mask of -1 has every bit set and lets all layers through.
    if (!go || !v->isActiveAndEnabled() || (layerMask & (1 << go->layer())) == 0 || !v->sharedProfile()) continue;
    float t = v->InfluenceAt(position);
    if (t <= 0) continue;
    for (const auto& from : v->sharedProfile()->components()) {
      if (!from->active) continue;
      for (const auto& into : components_) {
        // Exact types are compared, so a kind the constructor does not list has no effect here.
        if (typeid(*into) != typeid(*from)) continue;
        auto target = into->parameters(), source = from->parameters();
        // With a float at 0, a volume setting 0.4 at t 1 gives 0.4, and a later one setting 1.0 at
        // t 0.5 gives 0.7.
        for (size_t k = 0; k < target.size(); ++k)
          if (source[k]->overrideState) target[k]->BlendFrom(*source[k], t);
      }
    }
  }
}

}  // namespace engine
