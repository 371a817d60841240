/*
 * Takes the photo mode controller through StandBy, Framing, Capturing and Review in a sandbox
 * game, and checks what each step does to the clock, sounds, cameras, presets and saved photos.
 * Enter takes the game over, and Exit or destroying the controller hands it back. Exposures and
 * saves spread over several frames, so the tests step frames by hand until the state changes, with
 * a limit on the loops written here. Settings live partly in the config, partly in a preset file
 * that leaving or resetting writes.
 */
#include "PhotoModeSandboxFixture.h"
#include "engine/io/Files.h"
#include "game/photo/PhotoModePresetRepository.h"
#include "game/photo/PhotoModeFocus.h"
#include "game/photo/PhotoModeRig.h"

namespace game::testing {
namespace {

using engine::KeyCode;
using PhotoModeControllerTest = PhotoModeSandboxFixture;

TEST_F(PhotoModeControllerTest, EnteringFreezesAndHidesTheGameAndLeavingPutsEverythingBack) {
  // The canvas carries no marker and is hidden anyway by disabling it, while the lamp is switched
  // off because of its HideInPhotoMode component. Both ways of hiding have to be undone on
  // leaving.
  engine::Canvas* hud = engine::Canvas::Create("HUD");
  auto* lamp = engine::GameObject::Create("Lamp");
  lamp->AddComponent<HideInPhotoMode>()->_strategy = HideInPhotoMode::HideStrategy::SceneObject;
  // Unusual clock values show that leaving restores what was found: a reset to fixed defaults of 1
  // and 0 would fail the checks after Exit.
  engine::Time::SetTimeScale(0.5f);
  engine::Time::SetCaptureFramerate(30);
  float pitch = Pitch();

  photo->Enter();
  ASSERT_EQ(photo->State(), PhotoModeState::Framing);
  EXPECT_TRUE(photo->IsActive());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  EXPECT_FLOAT_EQ(Pitch(), 0) << "the world's sounds stop";
  EXPECT_FALSE(CameraMovement::Instance->enabled());
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  EXPECT_FALSE(timeManager->enabled());
  EXPECT_FALSE(hud->enabled());
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FALSE(Camera()->enabled()) << "the capture camera draws instead";
  EXPECT_TRUE(RaycastController::IgnoreObjectsDetecting);
  ASSERT_TRUE(photo->DisplayTexture());
  EXPECT_EQ(photo->Tier()->tier, PhotoModeQualityTier::Low);

  photo->Exit();
  EXPECT_EQ(photo->State(), PhotoModeState::StandBy);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_EQ(engine::Time::captureFramerate(), 30);
  EXPECT_FLOAT_EQ(Pitch(), pitch);
  EXPECT_TRUE(CameraMovement::Instance->enabled());
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
  EXPECT_TRUE(timeManager->enabled());
  EXPECT_TRUE(hud->enabled());
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_TRUE(Camera()->enabled());
  EXPECT_FALSE(RaycastController::IgnoreObjectsDetecting);
  EXPECT_EQ(photo->DisplayTexture(), nullptr);
  // The list holds the state changes in order, so entering and leaving must report one change
  // apiece with nothing in between.
  EXPECT_EQ(states, (std::vector<PhotoModeState>{PhotoModeState::Framing, PhotoModeState::StandBy}));
  EXPECT_TRUE(engine::Files::IsFile(PhotoModePresetRepository::DefaultPath())) << "leaving saves the preset";
}

TEST_F(PhotoModeControllerTest, WithoutAConfigurationPhotoModeStaysClosed) {
  // Enter has to give up before it touches the clock, or the game would stay frozen with no photo
  // mode to leave.
  photo->_config.reset();
  photo->Enter();
  EXPECT_EQ(photo->State(), PhotoModeState::StandBy);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PhotoMode] No config assigned - cannot enter photo mode."));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PhotoModeControllerTest, AnExposureRunsTheWorldForTheShutterTimeThenFreezesItForReview) {
  int captured = 0;
  // This event is static and passes the camera that took the photo, which has to be the rig's and
  // not the game's. Progress below is reported by the one controller.
  PhotoModeController::OnAnyPhotoCaptured += [&](engine::Camera* c) {
    ++captured;
    EXPECT_EQ(c, photo->Rig()->Camera());
  };
  photo->Enter();
  ASSERT_EQ(photo->PlannedFrames(), 16);
  photo->SetShutterSpeed(ShutterSpeed::_1_60);
  std::vector<float> progress;
  photo->OnCaptureProgress += [&](float p) { progress.push_back(p); };
  photo->Capture();
  ASSERT_EQ(photo->State(), PhotoModeState::Capturing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // Sixteen frames in 1/60 s need 16 * 60 = 960 frames per second of game time.
  EXPECT_EQ(engine::Time::captureFramerate(), 960);
  // The physics step shrinks with the frame. At the usual 0.02 s it would be longer than the whole
  // exposure of about 0.0167 s, and bodies might not move at all.
  EXPECT_LE(engine::Time::fixedDeltaTime(), 1.0f / 960.0f + 1e-7f);
  Key(KeyCode::P);
  EXPECT_NE(photo->State(), PhotoModeState::StandBy) << "the toggle key waits for the exposure";
  // The limit of 40 steps turns an exposure that never ends into a failed assertion instead of a
  // hang.
  for (int i = 0; i < 40 && photo->State() == PhotoModeState::Capturing; ++i) StepFrames(1);
  ASSERT_EQ(photo->State(), PhotoModeState::Review);
  EXPECT_EQ(captured, 1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  // Review gives back the capture rate and physics step found on entering, although the world
  // itself stays frozen.
  EXPECT_EQ(engine::Time::captureFramerate(), 0);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(progress.front(), 0);
  EXPECT_FLOAT_EQ(progress.back(), 1);
  EXPECT_TRUE(photo->Rig()->ReviewIsolated());

  Key(KeyCode::P);
  EXPECT_EQ(photo->State(), PhotoModeState::Review) << "the toggle key does nothing in review";
  // Review is left through BackToFraming, which also ends the rig's isolation. After that the
  // toggle key works again and closes photo mode.
  photo->BackToFraming();
  EXPECT_EQ(photo->State(), PhotoModeState::Framing);
  EXPECT_FALSE(photo->Rig()->ReviewIsolated());
  Key(KeyCode::P);
  EXPECT_EQ(photo->State(), PhotoModeState::StandBy);
}

TEST_F(PhotoModeControllerTest, ALongShutterSlowsTheCaptureRateButNeverLengthensThePhysicsStep) {
  photo->Enter();
  photo->SetShutterSpeed(ShutterSpeed::Sec2);
  photo->Capture();
  // 16 frames over 2 s make 8 per second. The physics step is the shorter of 1/8 s and the
  // recorded 0.02 s, since a longer one would make the simulation coarser than in play.
  EXPECT_EQ(engine::Time::captureFramerate(), 8);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f) << "the recorded step is already shorter than 1/8 s";
}

TEST_F(PhotoModeControllerTest, FollowingASubjectKeepsItInPlaceAndFramingGoesOnFromThere) {
  engine::Vec3 eye = Camera()->transform()->position();
  PhysicalBehaviour* falling = SpawnProp({eye.x, eye.y + 2});
  falling->rb->SetGravityScale(3);
  photo->Enter();
  // FocusAt expects a screen position, so the prop's world point goes through the capture camera
  // to photo coordinates and from there through the viewfinder mapping to the screen.
  engine::Vec3 uv = photo->Rig()->Camera()->WorldToViewportPoint({eye.x, eye.y + 2, 0});
  photo->FocusAt(photo->ViewfinderMapping().SourceUvToScreen({uv.x, uv.y}));
  // The subject is a marker attached to the object that was hit, so its parent is what identifies
  // the prop.
  ASSERT_EQ(photo->Focus()->Subject()->parent(), falling->transform());
  photo->SetFraming(PhotoFraming::FollowSubject);
  photo->SetShutterSpeed(ShutterSpeed::Sec1);
  engine::Transform* lens = photo->Rig()->CameraTransform();
  // Lens and prop both move during the exposure. Following is proved by their vertical distance
  // staying the same, not by either position.
  auto offset = [&] { return lens->position().y - falling->transform()->position().y; };
  float before = offset();
  Expose();
  ASSERT_EQ(photo->State(), PhotoModeState::Review);
  // The prop started 2 units above the eye. Without this check a frozen world would pass the
  // offset test as well.
  EXPECT_LT(falling->transform()->position().y, eye.y + 1) << "the world ran during the exposure";
  EXPECT_NEAR(offset(), before, 1e-3f);
  float followedTo = lens->position().y;
  photo->BackToFraming();
  StepFrames(3);
  // The view is twice the orthographic size high, so dividing by the photo's height gives one
  // photo pixel in world units, the most that grid snapping may shift the camera here.
  float pixel = 2 * photo->Rig()->OrthographicSize() / static_cast<float>(photo->PhotoSize().y);
  EXPECT_NEAR(lens->position().y, followedTo, pixel) << "the free camera stays where the following left it, on its pixel grid";
}

TEST_F(PhotoModeControllerTest, ATierWithOneFramePerExposureTakesStillPhotos) {
  // So short a capture limit leaves one planned frame. A single frame can't show motion, so the
  // shutter speed and framing set below are ignored and the configured defaults stay.
  config->tierProfiles[0]->maxCaptureSeconds = 0.05f;
  photo->Enter();
  EXPECT_EQ(photo->PlannedFrames(), 1);
  EXPECT_FALSE(photo->MotionBlurAvailable());
  photo->SetShutterSpeed(ShutterSpeed::Sec1);
  photo->SetFraming(PhotoFraming::Tripod);
  EXPECT_EQ(photo->GetShutterSpeed(), config->defaultShutterSpeed);
  EXPECT_EQ(photo->Framing(), config->defaultFraming);
  photo->Capture();
  // An exposure of several frames sets the time scale to 1 at this point. A still one must not let
  // the world move.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "the world stays frozen";
  StepFrames(2);
  EXPECT_EQ(photo->State(), PhotoModeState::Review);
}

TEST_F(PhotoModeControllerTest, DestroyingTheControllerInReviewRestoresTheGame) {
  float pitch = Pitch();
  photo->Enter();
  Expose();
  ASSERT_EQ(photo->State(), PhotoModeState::Review);
  // No Exit is called, so the controller's own teardown has to release the clock, sound and
  // cameras. The pointer is cleared because its object is gone.
  engine::Object::DestroyImmediate(photo->gameObject());
  photo = nullptr;
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::Time::captureFramerate(), 0);
  EXPECT_FLOAT_EQ(Pitch(), pitch);
  EXPECT_TRUE(CameraMovement::Instance->enabled());
  EXPECT_TRUE(Camera()->enabled());
}

TEST_F(PhotoModeControllerTest, TheSceneGradeIsSeededOnceAndThePresetReadOnce) {
  photo->Enter();
  photo->SetSaturation(30);
  photo->SetExposure(1);
  photo->Exit();
  PhotoModePresetData other;
  other.exposure = -2;
  // The file changes while the controller stands by. If the second Enter read it again, the
  // exposure would come back as -2 instead of 1.
  PhotoModePresetRepository::TrySave(&other);
  photo->Enter();
  EXPECT_FLOAT_EQ(photo->Saturation(), 30) << "the second visit keeps the grade";
  EXPECT_FLOAT_EQ(photo->Exposure(), 1) << "the preset is not read again";
}

TEST_F(PhotoModeControllerTest, AStoredPresetSetsTheCameraButNotTheFirstGrade) {
  PhotoModePresetData stored;
  stored.exposure = 2;
  // Exposure, aperture and pixel scale survive the first visit, but this saturation gives way to
  // the scene's grade, which is 0 here.
  stored.saturation = 40;
  stored.aperture = Aperture::F2_8;
  stored.pixelScale = 2;
  PhotoModePresetRepository::TrySave(&stored);
  photo->Enter();
  EXPECT_FLOAT_EQ(photo->Exposure(), 2);
  EXPECT_EQ(photo->GetAperture(), Aperture::F2_8);
  EXPECT_EQ(photo->PixelScale(), 2);
  // A full photo is 320 x 180 here, so a pixel scale of 2 halves both sides.
  EXPECT_EQ(photo->PhotoSize(), (engine::Vec2Int{160, 90}));
  EXPECT_FLOAT_EQ(photo->Saturation(), 0) << "the map's own grade replaces it on the first visit";
}

TEST_F(PhotoModeControllerTest, ParametersAreClampedAndGatedByTheTier) {
  PhotoModeTierProfile& tier = *config->tierProfiles[0];
  tier.bloom = false;
  tier.depthSimulation = false;
  tier.maxPlayerPixelScale = 3;
  config->filters.resize(3);
  PhotoPaletteDefinition empty;
  config->palettes = {empty};
  photo->Enter();
  EXPECT_FALSE(photo->SupportsBloom());
  // With both effects off in the tier, glow and streaks stay at 0 and the aperture at F22,
  // whatever is asked for.
  photo->SetGlow(5);
  EXPECT_FLOAT_EQ(photo->Glow(), 0);
  photo->SetStreakAmount(1);
  EXPECT_FLOAT_EQ(photo->StreakAmount(), 0);
  photo->SetAperture(Aperture::F1_4);
  EXPECT_EQ(photo->GetAperture(), Aperture::F22);
  // Three filters make 0 to 2 the valid indices, so 7 ends at the last and -1 at the first.
  photo->SetFilterIndex(7);
  EXPECT_EQ(photo->FilterIndex(), 2);
  photo->SetFilterIndex(-1);
  EXPECT_EQ(photo->FilterIndex(), 0);
  photo->SetPaletteIndex(0);
  EXPECT_EQ(photo->PaletteIndex(), 0) << "a palette without colours";
  photo->SetPixelScale(0);
  EXPECT_EQ(photo->PixelScale(), 1);
  photo->SetPixelScale(9);
  EXPECT_EQ(photo->PixelScale(), 3);
  // 320 / 3 is 106.67, and the fraction is dropped.
  EXPECT_EQ(photo->PhotoSize(), (engine::Vec2Int{106, 60}));
  photo->SetExposure(9);
  EXPECT_FLOAT_EQ(photo->Exposure(), 3);
}

TEST_F(PhotoModeControllerTest, FiltersSetTheGradeAndResetReturnsToTheDefaults) {
  PhotoFilterDefinition warm;
  warm.saturation = 20;
  warm.contrast = 100;
  warm.vignetteIntensity = 0.4f;
  warm.bloomBoost = 3;
  config->filters = {PhotoFilterDefinition{}, warm};
  config->defaultSharpen = 0.25f;
  photo->Enter();
  int changes = 0;
  photo->OnGradeChanged += [&] { ++changes; };
  photo->SetFilterIndex(1);
  EXPECT_FLOAT_EQ(photo->Saturation(), 20);
  EXPECT_FLOAT_EQ(photo->Contrast(), 40) << "clamped to the range";
  EXPECT_FLOAT_EQ(photo->VignetteIntensity(), 0.4f);
  EXPECT_FLOAT_EQ(photo->Glow(), 3);
  // The first filter is neutral. Going back to it clears the saturation and glow of the warm one,
  // so a filter replaces these values and does not add to them.
  photo->SetFilterIndex(0);
  EXPECT_FLOAT_EQ(photo->Saturation(), 0);
  EXPECT_FLOAT_EQ(photo->Glow(), 0);
  // A filter changes several values at once but announces them with one event, so listeners
  // refresh once per choice.
  EXPECT_EQ(changes, 2);

  photo->SetExposure(2);
  photo->SetDitherAmount(0.5f);
  photo->SetPixelScale(4);
  photo->ResetGrade();
  EXPECT_FLOAT_EQ(photo->Exposure(), 0);
  EXPECT_FLOAT_EQ(photo->DitherAmount(), 0);
  // Sharpening returns to the config's default of 0.25, not to zero like exposure and dithering.
  EXPECT_FLOAT_EQ(photo->SharpenAmount(), 0.25f);
  EXPECT_EQ(photo->PixelScale(), 1);
  std::optional<PhotoModePresetData> saved;
  // Photo mode is still open, so this file comes from ResetGrade itself, not from the save on
  // leaving.
  ASSERT_TRUE(PhotoModePresetRepository::TryLoad(saved));
  EXPECT_FLOAT_EQ(saved->exposure, 0);
}

TEST_F(PhotoModeControllerTest, ADegenerateViewfinderReportKeepsTheLastMapping) {
  photo->Enter();
  photo->SetViewfinderMapping({10, 20, 300, 150}, {0, 0, 1, 1});
  // A screen rectangle without width, or a source rectangle almost without one, can't be turned
  // back into photo coordinates, so both reports are dropped and the first mapping stays.
  photo->SetViewfinderMapping({0, 0, 0, 150}, {0, 0, 1, 1});
  photo->SetViewfinderMapping({0, 0, 300, 150}, {0, 0, 1e-6f, 1});
  EXPECT_EQ(photo->ViewfinderMapping().ScreenRect(), (engine::Rect{10, 20, 300, 150}));
}

TEST_F(PhotoModeControllerTest, SavingHandsThePhotoToTheGalleryAndSharingUsesTheSavedFile) {
  photo->Enter();
  Expose();
  ASSERT_EQ(photo->State(), PhotoModeState::Review);
  std::vector<PhotoModeGallery::SaveResult> results;
  photo->OnPhotoSaved += [&](const PhotoModeGallery::SaveResult& r) { results.push_back(r); };
  photo->SavePhoto();
  EXPECT_TRUE(photo->IsSaving());
  photo->BackToFraming();
  Key(KeyCode::P);
  EXPECT_EQ(photo->State(), PhotoModeState::Review) << "nothing leaves review while a save runs";
  for (int i = 0; i < 20 && photo->IsSaving(); ++i) StepFrames(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].Success) << results[0].Error;
  ASSERT_EQ(gallery->saved.size(), 1u);
  EXPECT_EQ(gallery->saved[0].album, "Brellow");
  EXPECT_EQ(gallery->saved[0].fileName.rfind("brellow-", 0), 0u);
  // The remembered path is that of the shareable file, not the gallery's own path, because sharing
  // hands this file on.
  EXPECT_EQ(photo->LastSavedPath(), results[0].SharePath);
  photo->SharePhoto();
  ASSERT_EQ(share->requests.size(), 1u);
  EXPECT_EQ(share->requests[0].files[0], results[0].SharePath);

  // The new exposure makes the saved file outdated, so sharing starts with a save and sends its
  // request once that is done, hence the extra frames.
  photo->BackToFraming();
  Expose();
  photo->SharePhoto();
  for (int i = 0; i < 20 && photo->IsSaving(); ++i) StepFrames(1);
  StepFrames(2);
  // Two saves for two photos also show that sharing the first one reused its file and did not save
  // it again.
  EXPECT_EQ(gallery->saved.size(), 2u) << "a new photo is saved before it is shared";
  ASSERT_EQ(share->requests.size(), 2u);
  EXPECT_EQ(share->requests[1].files[0], photo->LastSavedPath());
}

}  // namespace
}  // namespace game::testing
