/*
 * Drives a volume profile built at run time. The setters store the player's values, clamped where
 * a range applies, and call Refresh, which runs SetPhase again for the current state. SetPhase
 * picks whether ApplyOptics and ApplyGrading write the player's values or neutral ones. Neutral
 * still means overriding, mostly with zero, so the map's own effects are blocked and not let
 * through. In stand-by the components are inactive and new values wait for the next phase.
 */
#include "game/photo/PhotoModePostFx.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/object/GameObject.h"
#include "game/photo/PhotoModeConfigSO.h"

namespace game {

namespace {
// A parameter switched off keeps its last value but no longer overrides lower volumes.
template <typename T, typename V>
void Set(engine::VolumeParameter<T>& p, bool on, V value) {
  p.overrideState = on;
  if (on) p.value = value;
}

// Pinned components are active and override with the values they were created with, which hides
// the map's versions. Unpinned ones are inactive, so the map's pass through. Entries are null
// after Dispose.
template <size_t N>
void SetPassive(const std::array<engine::VolumeComponent*, N>& set, bool pinned) {
  for (engine::VolumeComponent* c : set) {
    if (!c) continue;
    c->active = pinned;
    c->SetAllOverridesTo(pinned);
  }
}
}  // namespace

PhotoModePostFx::PhotoModePostFx(engine::GameObject* host, const PhotoModeConfigSO* config, const PhotoModeTierProfile* tier,
                                 const engine::Transform* volumeTrigger, int volumeLayerMask)
    : _config(config), _tier(tier ? *tier : PhotoModeTierProfile{}) {
  if (!config) throw std::invalid_argument("config");
  // Read before our own volume exists, so only the map's volumes count.
  _baseline = PhotoModeSceneGrade::Resolve(volumeTrigger, volumeLayerMask);
  _profile = std::make_shared<engine::VolumeProfile>();
  _profile->name = "PhotoMode (runtime)";
  _tonemapping = _profile->Add<engine::Tonemapping>();
  _colorAdjustments = _profile->Add<engine::ColorAdjustments>();
  _whiteBalance = _profile->Add<engine::WhiteBalance>();
  _colorLookup = _profile->Add<engine::ColorLookup>();
  _vignette = _profile->Add<engine::Vignette>();
  _filmGrain = _profile->Add<engine::FilmGrain>();
  _passiveGrading = {_profile->Add<engine::ColorCurves>(), _profile->Add<engine::ChannelMixer>(),
                     _profile->Add<engine::SplitToning>(), _profile->Add<engine::ShadowsMidtonesHighlights>(),
                     _profile->Add<engine::LiftGammaGain>()};
  _bloom = _profile->Add<engine::Bloom>();
  _lensDistortionFx = _profile->Add<engine::LensDistortion>();
  _chromaticAberrationFx = _profile->Add<engine::ChromaticAberration>();
  _passiveOptics = {_profile->Add<engine::PaniniProjection>()};
  // Without a host the profile is still built and updated, but no volume is made to apply it.
  if (host) {
    engine::Volume* volume = host->AddComponent<engine::Volume>();
    volume->isGlobal = true;
    volume->weight = 1.0f;
    volume->priority = Priority;
    volume->SetSharedProfile(_profile);
    _volume = volume;
  }
  // The object starts in stand-by, so nothing shows until SetPhase is called.
  DeactivateAll();
}

PhotoModePostFx::~PhotoModePostFx() { Dispose(); }

void PhotoModePostFx::SetLensDistortion(float v) {
  _lensDistortion = std::clamp(v, -1.0f, 1.0f);
  Refresh();
}
void PhotoModePostFx::SetChromaticAberration(float v) {
  _chromaticAberration = std::clamp(v, 0.0f, 1.0f);
  Refresh();
}
void PhotoModePostFx::SetWhiteBalance(float temperature, float tint) {
  _temperature = std::clamp(temperature, -100.0f, 100.0f);
  _tint = std::clamp(tint, -100.0f, 100.0f);
  Refresh();
}
void PhotoModePostFx::SetColorGrade(float saturation, float contrast) {
  _saturation = std::clamp(saturation, -100.0f, 100.0f);
  _contrast = std::clamp(contrast, -100.0f, 100.0f);
  Refresh();
}
void PhotoModePostFx::SetExposure(float stops) {
  _exposureEv = stops;
  Refresh();
}
void PhotoModePostFx::SetVignette(float v) {
  _vignetteAmount = std::clamp(v, 0.0f, 1.0f);
  Refresh();
}
void PhotoModePostFx::SetGrain(float v) {
  _grainAmount = std::clamp(v, 0.0f, 1.0f);
  Refresh();
}
void PhotoModePostFx::SetGlow(float v) {
  // Only the lower end is limited; a glow above 1 is kept as given.
  _glow = std::max(0.0f, v);
  Refresh();
}

// Passing null goes back to the map's table. Until the first call _lut is empty, and ApplyGrading
// then overrides the map's table with none.
void PhotoModePostFx::ApplyFilter(const PhotoFilterDefinition* filter) {
  // A filter without a table never takes away the map's own.
  if (filter && filter->lut) {
    _lut = filter->lut;
    _lutContribution = std::clamp(filter->lutContribution, 0.0f, 1.0f);
  } else {
    _lut = _baseline.lut;
    _lutContribution = _baseline.lutContribution;
  }
  Refresh();
}

void PhotoModePostFx::Refresh() {
  // The profile check matters because SetPhase writes through component pointers that Dispose
  // clears.
  if (_profile && _phase != PhotoModeState::StandBy) SetPhase(_phase);
}

void PhotoModePostFx::ApplyOptics(bool active) {
  _bloom->active = true;
  Set(_bloom->intensity, true, active ? _glow : 0.0f);
  _lensDistortionFx->active = true;
  Set(_lensDistortionFx->intensity, true, active ? _lensDistortion : 0.0f);
  // Centre, multipliers and scale are pinned so that the map's own lens settings cannot shift or
  // stretch the player's distortion.
  Set(_lensDistortionFx->center, true, engine::Vec2{0.5f, 0.5f});
  Set(_lensDistortionFx->xMultiplier, true, 1.0f);
  Set(_lensDistortionFx->yMultiplier, true, 1.0f);
  Set(_lensDistortionFx->scale, true, 1.0f);
  _chromaticAberrationFx->active = true;
  Set(_chromaticAberrationFx->intensity, true, active ? _chromaticAberration : 0.0f);
  SetPassive(_passiveOptics, !active);
}

void PhotoModePostFx::ApplyGrading(bool active) {
  _colorAdjustments->active = true;
  Set(_colorAdjustments->saturation, true, active ? _saturation : 0.0f);
  Set(_colorAdjustments->contrast, true, active ? _contrast : 0.0f);
  // Exposure is a grey multiplier, so the map's own post-exposure still passes.
  float g = std::pow(2.0f, _exposureEv);
  // With g as two to the power of the stops, +1 gives 2 and -2 gives 0.25; alpha stays at 1.
  Set(_colorAdjustments->colorFilter, true, active ? engine::Color{g, g, g, 1} : engine::Color::white());
  // Exposure and hue shift are held at zero only while grading is neutral. The map's values must
  // stay out of the captured frames, because review lets them through and they would otherwise
  // count twice.
  Set(_colorAdjustments->postExposure, !active, 0.0f);
  Set(_colorAdjustments->hueShift, !active, 0.0f);
  _whiteBalance->active = true;
  Set(_whiteBalance->temperature, true, active ? _temperature : 0.0f);
  Set(_whiteBalance->tint, true, active ? _tint : 0.0f);
  _colorLookup->active = true;
  Set(_colorLookup->texture, true, active ? _lut : nullptr);
  // With no table the contribution is still overridden, at 0, so a lower volume's strength does
  // not come through.
  Set(_colorLookup->contribution, true, active && _lut ? _lutContribution : 0.0f);
  _vignette->active = true;
  Set(_vignette->intensity, true, active ? _vignetteAmount : 0.0f);
  _filmGrain->active = true;
  Set(_filmGrain->intensity, true, active ? _grainAmount : 0.0f);
  SetPassive(_passiveGrading, !active);
}

void PhotoModePostFx::SetPhase(PhotoModeState phase) {
  _phase = phase;
  switch (phase) {
    case PhotoModeState::Framing:
      ApplyOptics(true);
      ApplyGrading(true);
      _tonemapping->active = false;
      return;
    case PhotoModeState::Capturing:
      ApplyOptics(true);
      ApplyGrading(false);
      _tonemapping->active = true;
      // An active override to None is needed here: with the component inactive, as in the other
      // states, the map's tonemapping would pass and the frames would not add up linearly.
      Set(_tonemapping->mode, true, engine::TonemappingMode::None);
      return;
    case PhotoModeState::Review:
      // The optics were already rendered into the captured frames, so applying them again would
      // double them.
      ApplyOptics(false);
      ApplyGrading(true);
      _tonemapping->active = false;
      return;
    case PhotoModeState::StandBy:
      break;
  }
  DeactivateAll();
}

void PhotoModePostFx::DeactivateAll() {
  // The null checks let stand-by be requested after Dispose, when these pointers are empty.
  for (engine::VolumeComponent* c : std::initializer_list<engine::VolumeComponent*>{
           _tonemapping, _colorAdjustments, _whiteBalance, _colorLookup, _vignette, _filmGrain, _bloom, _lensDistortionFx,
           _chromaticAberrationFx})
    if (c) c->active = false;
  SetPassive(_passiveGrading, false);
  SetPassive(_passiveOptics, false);
}

// The volume gives up the profile before it is destroyed. The component pointers belong to the
// profile, so they are cleared before it is released. A second call, such as the destructor's
// after an explicit Dispose, finds everything empty and changes nothing.
void PhotoModePostFx::Dispose() {
  if (engine::Volume* v = _volume.get()) {
    v->SetSharedProfile(nullptr);
    engine::Object::Destroy(v);
  }
  _volume = nullptr;
  _tonemapping = nullptr;
  _colorAdjustments = nullptr;
  _whiteBalance = nullptr;
  _colorLookup = nullptr;
  _vignette = nullptr;
  _filmGrain = nullptr;
  _bloom = nullptr;
  _lensDistortionFx = nullptr;
  _chromaticAberrationFx = nullptr;
  _passiveGrading.fill(nullptr);
  _passiveOptics.fill(nullptr);
  _profile.reset();
}

}  // namespace game
