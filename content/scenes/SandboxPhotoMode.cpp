/*
 * Builds the scene object that runs photo mode, along with the settings and the two synthesised
 * sounds it needs. The small helpers at the top turn rows of numbers into profiles, filters and
 * palettes, and SandboxPhotoModeConfig assembles them once into a configuration that later calls
 * share. AddSandboxPhotoMode then links controller, input router and interface on one object, and
 * adds the button that is given the finished controller.
 */
#include "content/scenes/SandboxPhotoMode.h"

#include "content/sounds/ImpactSynth.h"
#include "content/ui/PhotoModeButton.h"
#include "content/ui/ToolBar.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModeController.h"
#include "game/photo/PhotoModeInputRouter.h"
#include "game/photo/PhotoModeQuickUI.h"

using namespace engine;

namespace content {

namespace {
// Fields not set here keep their defaults; the config adjusts the remaining switches afterwards
// for the tiers that differ.
game::PhotoModeTierProfile Tier(game::PhotoModeQualityTier tier, int frames, float seconds, int budgetMb, int maxDimension) {
  game::PhotoModeTierProfile p;
  p.tier = tier;
  p.accumulationFrames = frames;
  p.maxCaptureSeconds = seconds;
  p.captureMemoryBudgetMb = budgetMb;
  p.maxPhotoDimension = maxDimension;
  return p;
}

game::PhotoFilterDefinition Filter(const char* name, float saturation, float contrast, float vignette, float grain, float bloom) {
  game::PhotoFilterDefinition f;
  f.displayName = name;
  f.saturation = saturation;
  f.contrast = contrast;
  f.vignetteIntensity = vignette;
  f.filmGrainIntensity = grain;
  f.bloomBoost = bloom;
  return f;
}

// The shutter: the blind's snap and the mirror's knock a moment after.
engine::AudioClip::Ptr ShutterSound() {
  // Rendered on the first call and kept until the program ends, so a scene loaded again reuses the
  // clip.
  static engine::AudioClip::Ptr clip = [] {
    ImpactSynth::Recipe r;
    r.partials = {{2900, 0.45f, 0.008f}, {900, 0.35f, 0.03f}, {420, 0.25f, 0.05f}};
    r.noiseAmplitude = 0.7f;
    r.noiseDecay = 0.02f;
    r.noiseDarkness = 0.3f;
    r.length = 0.16f;
    return ImpactSynth::Render("Photo shutter", r, 1017);
  }();
  return clip;
}

// One detent of the zoom ring.
engine::AudioClip::Ptr ZoomTickSound() {
  static engine::AudioClip::Ptr clip = [] {
    ImpactSynth::Recipe r;
    r.partials = {{3600, 0.3f, 0.004f}};
    r.noiseAmplitude = 0.25f;
    r.noiseDecay = 0.003f;
    r.length = 0.03f;
    return ImpactSynth::Render("Photo zoom tick", r, 1019);
  }();
  return clip;
}

// Takes the list by value so that a braced list of varying length can be moved in: four colours
// for "Game Boy", two for "Ink".
game::PhotoPaletteDefinition Palette(const char* name, std::vector<Color> colors) {
  game::PhotoPaletteDefinition p;
  p.displayName = name;
  p.colors = std::move(colors);
  return p;
}
}  // namespace

// Callers all receive the same object, so a change made through one pointer reaches every scene
// that uses it.
std::shared_ptr<game::PhotoModeConfigSO> SandboxPhotoModeConfig() {
  static std::shared_ptr<game::PhotoModeConfigSO> config = [] {
    auto c = std::make_shared<game::PhotoModeConfigSO>();
    using T = game::PhotoModeQualityTier;
    game::PhotoModeTierProfile potato = Tier(T::Potato, 4, 0.5f, 32, 960);
    potato.highPrecisionAccumulation = false;
    potato.bloomStreak = potato.halftone = potato.depthSimulation = false;
    // The list copies potato, so its switches have to be set before this line.
    c->tierProfiles = {potato, Tier(T::Low, 8, 1.2f, 48, 1280), Tier(T::Medium, 16, 2, 96, 0), Tier(T::High, 24, 2, 192, 0),
                       Tier(T::Ultra, 32, 2, 384, 0)};
    // Index 4 is Ultra, the last of the five profiles above; reordering that list would move this
    // flag to another tier.
    c->tierProfiles[4]->jitterSupersampling = true;
    c->filters = {Filter("None", 0, 0, 0, 0, 0), Filter("Warm", 15, 10, 0.25f, 0.1f, 1),
                  Filter("Faded", -35, -15, 0.35f, 0.3f, 0), Filter("Punch", 40, 30, 0.15f, 0, 2)};
    c->palettes = {Palette("Game Boy", {{0.06f, 0.22f, 0.06f}, {0.19f, 0.38f, 0.19f}, {0.55f, 0.67f, 0.06f}, {0.61f, 0.74f, 0.06f}}),
                   Palette("Sunset", {{0.13f, 0.09f, 0.2f}, {0.45f, 0.16f, 0.32f}, {0.89f, 0.39f, 0.33f}, {0.98f, 0.76f, 0.45f},
                                      {1, 0.95f, 0.85f}}),
                   Palette("Ink", {{0.05f, 0.05f, 0.07f}, {0.93f, 0.91f, 0.86f}})};
    c->Validate();
    return c;
  }();
  return config;
}

void AddSandboxPhotoMode() {
  GameObject* go = GameObject::Create("Photo Mode");
  // Kept inactive while the parts are added and linked, so the object first becomes active with
  // its references filled in.
  go->SetActive(false);
  auto* router = go->AddComponent<game::PhotoModeInputRouter>();
  router->Enabled = false;
  auto* photo = go->AddComponent<game::PhotoModeController>();
  photo->_config = SandboxPhotoModeConfig();
  photo->_inputRouter = router;
  photo->_shutterSound = ShutterSound();
  photo->_zoomTickSound = ZoomTickSound();
  // Without a tagged camera the field keeps its default and the set-up goes on.
  if (GameObject* camera = GameObject::FindWithTag("MainCamera")) photo->_gameplayCamera = camera->GetComponent<Camera>();
  auto* ui = go->AddComponent<game::PhotoModeQuickUI>();
  ui->_photoMode = photo;
  ui->_inputRouter = router;
  go->SetActive(true);
  BuildPhotoModeButton(FindToolBarCanvas(), *photo);
}

}  // namespace content
