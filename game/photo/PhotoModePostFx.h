/*
 * Holds what photo mode's grading volume needs between calls: the player's values as plain
 * numbers, the map's grade as found at construction, and pointers to the effect components those
 * values are written to. Setters can be called in any state; a value set in stand-by shows once
 * SetPhase moves to a state that uses it. After Dispose the stored values remain readable by the
 * class, but there is no profile left to write them to.
 */
#pragma once
#include <array>
#include <memory>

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
#include "game/photo/PhotoModeSceneGrade.h"
#include "game/photo/PhotoModeTierProfile.h"
#include "game/photo/core/PhotoModeTypes.h"

namespace game {

class PhotoModeConfigSO;
struct PhotoFilterDefinition;

// One global volume over the map's own, at a priority above all of them, carrying the
// player's grade and the optical effects, switched per photo-mode state: live in
// framing; while a capture renders, optics only, so the frames accumulate ungraded and
// untonemapped; in review, the grade only, applied once to the accumulated exposure.
class PhotoModePostFx {
 public:
  // The volume outranks the map's only as long as those stay below this number.
  static constexpr float Priority = 10000.0f;

  // Throws std::invalid_argument naming "config" without one.
  PhotoModePostFx(engine::GameObject* host, const PhotoModeConfigSO* config, const PhotoModeTierProfile* tier,
                  const engine::Transform* volumeTrigger, int volumeLayerMask);
  ~PhotoModePostFx();
  // Copying is barred because a copy's destructor would tear down the volume that the first object
  // still uses.
  PhotoModePostFx(const PhotoModePostFx&) = delete;
  PhotoModePostFx& operator=(const PhotoModePostFx&) = delete;

  const PhotoModeSceneGrade& Baseline() const { return _baseline; }
  PhotoModeState Phase() const { return _phase; }
  const std::shared_ptr<engine::VolumeProfile>& Profile() const { return _profile; }
  // Null when no host was given, and after Dispose.
  engine::Volume* Volume() const { return _volume.get(); }

  void SetPhase(PhotoModeState phase);
  void SetLensDistortion(float signed_);
  void SetChromaticAberration(float intensity01);
  void SetWhiteBalance(float temperature, float tint);
  void SetColorGrade(float saturation, float contrast);
  void SetExposure(float exposureStops);
  void SetVignette(float intensity01);
  void SetGrain(float intensity01);
  void SetGlow(float intensity);
  void ApplyFilter(const PhotoFilterDefinition* filter);
  void Refresh();
  void Dispose();

 private:
  void ApplyOptics(bool active);
  void ApplyGrading(bool active);
  void DeactivateAll();

  const PhotoModeConfigSO* _config;
  PhotoModeTierProfile _tier;
  // Read once in the constructor, so later changes to the map's volumes are not followed.
  // ApplyFilter falls back to its table.
  PhotoModeSceneGrade _baseline;
  engine::Ref<engine::Volume> _volume;
  std::shared_ptr<engine::VolumeProfile> _profile;
  // The component pointers here and below are owned by _profile and stay usable until Dispose
  // clears them.
  engine::Tonemapping* _tonemapping = nullptr;
  engine::ColorAdjustments* _colorAdjustments = nullptr;
  engine::WhiteBalance* _whiteBalance = nullptr;
  engine::ColorLookup* _colorLookup = nullptr;
  engine::Vignette* _vignette = nullptr;
  engine::FilmGrain* _filmGrain = nullptr;
  // Effects the player has no control over; they are touched only to hide the map's versions or
  // let them pass.
  std::array<engine::VolumeComponent*, 5> _passiveGrading{};
  engine::Bloom* _bloom = nullptr;
  engine::LensDistortion* _lensDistortionFx = nullptr;
  engine::ChromaticAberration* _chromaticAberrationFx = nullptr;
  std::array<engine::VolumeComponent*, 1> _passiveOptics{};
  float _lensDistortion = 0.0f;
  float _chromaticAberration = 0.0f;
  float _temperature = 0.0f;
  float _tint = 0.0f;
  // In stops, so 0 leaves the brightness unchanged.
  float _exposureEv = 0.0f;
  float _glow = 0.0f;
  // Holds either a filter's table or the map's, depending on the last ApplyFilter call.
  std::shared_ptr<engine::Texture> _lut;
  float _lutContribution = 0.0f;
  float _saturation = 0.0f;
  float _contrast = 0.0f;
  float _vignetteAmount = 0.0f;
  float _grainAmount = 0.0f;
  // The state that Refresh applies again; SetPhase records it before touching the components.
  PhotoModeState _phase = PhotoModeState::StandBy;
};

}  // namespace game
