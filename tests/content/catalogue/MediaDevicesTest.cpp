/*
 * Spawns catalogue devices into a test world, works them through their `Interactable` as a tap
 * would, and reads the result off the components' public state. Each test follows the same path:
 * spawn, step the simulation so the item can settle or start, interact, then check. Three fixtures
 * split the items into screens, sound makers and the photo camera, and the first two fix the
 * catalogue page to `Energetic`. Timing matters throughout, because some effects show at once and
 * others only after the stepped time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/catalogue/MediaDevices.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/Interactable.h"
#include "game/items/devices/CameraBehaviour.h"
#include "game/items/devices/CameraMonitorBehaviour.h"
#include "game/items/devices/ClockBehaviour.h"
#include "game/items/devices/DisplayBehaviour.h"
#include "game/items/devices/MusicPlayerBehaviour.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "game/items/devices/PhotoBehaviour.h"
#include "game/items/devices/PhotoCamera.h"
#include "game/items/devices/RadioBehaviour.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/TVBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;

class MediaDevicesTest : public testing::CatalogueFixture {
 protected:
  // Hides the base class's three-argument `Spawn`, so tests in this class can't pass another page
  // without naming `CatalogueFixture` explicitly.
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Energetic); }
};

TEST_F(MediaDevicesTest, TheVideoCameraFilmsOntoItsMonitorWhichBothLandOnTheFloor) {
  GameObject* item = Spawn(kVideoCameraId, {0, 2, 0});
  ASSERT_NE(item, nullptr);
  auto* camera = item->GetComponent<game::CameraBehaviour>();
  GameObject* monitor = item->transform()->Find("Monitor")->gameObject();
  auto* screen = monitor->GetComponent<game::CameraMonitorBehaviour>();
  // The item starts at height 2, so this gives it and its monitor time to fall before their
  // resting heights are compared.
  StepSeconds(2);
  // By now the filming transform has no parent, so it no longer inherits the item's own movement.
  EXPECT_EQ(camera->cameraTransform->parent(), nullptr);
  EXPECT_EQ(camera->camera->targetTexture, camera->renderTexture());
  EXPECT_NEAR(item->transform()->position().y, 0.2f, 0.2f);
  EXPECT_NEAR(monitor->transform()->position().y, 0.5f, 0.2f);
  EXPECT_GT(monitor->transform()->position().x, item->transform()->position().x + 0.5f);
  EXPECT_TRUE(screen->renderImage->activeSelf());
  EXPECT_FALSE(screen->background->activeSelf());
  // One interaction swaps the pair: the picture goes off and the background comes on, the reverse
  // of the two checks above.
  monitor->GetComponent<game::Interactable>()->Interact();
  EXPECT_FALSE(screen->renderImage->activeSelf());
  EXPECT_TRUE(screen->background->activeSelf());
}

TEST_F(MediaDevicesTest, TheTvTheDisplayAndTheClockWork) {
  GameObject* tv = Spawn(kTvId, {-3, 1, 0});
  GameObject* display = Spawn(kDisplayId, {0, 1, 0});
  GameObject* clock = Spawn(kWallClockId, {3, 1, 0});
  ASSERT_TRUE(tv && display && clock);
  StepFrames(2);
  tv->GetComponent<game::Interactable>()->Interact();
  EXPECT_TRUE(tv->GetComponent<game::TVBehaviour>()->mainImage->activeSelf());
  display->GetComponent<game::Interactable>()->Interact();
  EXPECT_TRUE(display->GetComponent<game::DisplayBehaviour>()->textObject->activeSelf());
  // This checks only that the hand is wired up, not the time it shows.
  EXPECT_TRUE(clock->GetComponent<game::ClockBehaviour>()->minuteHand);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

class SoundItemsTest : public testing::CatalogueFixture {
 protected:
  engine::GameObject* Spawn(int32_t id, engine::Vec3 at) {
    return CatalogueFixture::Spawn(id, at, game::ItemCategory::Energetic);
  }
};

TEST_F(SoundItemsTest, TheRadioPlaysItsSongsAndTheNoteBlockItsNote) {
  engine::GameObject* radio = Spawn(kRadioId, {-2, 0.5f, 0});
  engine::GameObject* block = Spawn(kNoteBlockId, {2, 0.5f, 0});
  engine::GameObject* player = Spawn(kMusicPlayerId, {0, 0.5f, 0});
  ASSERT_TRUE(radio && block && player);
  auto* behaviour = radio->GetComponent<game::RadioBehaviour>();
  EXPECT_TRUE(behaviour->hasEqualiser());
  EXPECT_EQ(behaviour->playlist.size(), 4u);
  StepFrames(1);
  radio->GetComponent<game::Interactable>()->Interact();
  // Starting is not instant: after 0.6 s something must be playing, and its clip must no longer be
  // the tape sound.
  StepSeconds(0.6);
  EXPECT_TRUE(behaviour->aud->isPlaying());
  EXPECT_NE(behaviour->aud->clip, behaviour->tapeSound);

  auto* note = block->GetComponent<game::NoteBlockBehaviour>();
  // The note is set before the interaction because the pitch is read straight after it, with no
  // frame between.
  note->SetNoteNumber(67);
  block->GetComponent<game::Interactable>()->Interact();
  // 1.4983 is 2^(7/12), seven semitones up in equal temperament, so note 67 has to play seven
  // semitones above the note of pitch 1, which is 60.
  EXPECT_NEAR(note->audioSource->pitch(), 1.4983f, 1e-3f);

  auto* music = player->GetComponent<game::MusicPlayerBehaviour>();
  const auto& entries = player->GetComponent<game::PhysicalBehaviour>()->contextButtons;
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.buttonText == "Load music"; }));
  player->GetComponent<game::Interactable>()->Interact();
  EXPECT_TRUE(music->isEnabled);
  // Switching the player on without loading any music leaves it enabled but with no audio.
  EXPECT_FALSE(music->isAudioLoaded);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

class PhotoItemsTest : public testing::CatalogueFixture {};

TEST_F(PhotoItemsTest, ThePhotoCameraStandsOnItsTripodAndPrintsACataloguePhoto) {
  engine::GameObject* item = Spawn(kPhotoCameraId, {0, 1.5f, 0}, game::ItemCategory::Energetic);
  ASSERT_NE(item, nullptr);
  StepSeconds(1);
  engine::GameObject* stand = item->transform()->Find("Tripod")->gameObject();
  EXPECT_GT(item->transform()->position().y, stand->transform()->position().y + 0.3f) << "held up by the tripod";
  item->GetComponent<game::Interactable>()->Interact();
  // Long enough for the printing to finish: `busy` must have dropped again and the photo must
  // exist.
  StepSeconds(1.5);
  auto* camera = item->GetComponent<game::PhotoCamera>();
  EXPECT_FALSE(camera->busy);
  game::PhotoBehaviour* photo = nullptr;
  // References in this list can be empty, hence the test before each use. If several photos are
  // found, the last one wins.
  for (const auto& ref : actionManager->createdObjects)
    if (ref && ref->GetComponent<game::PhotoBehaviour>()) photo = ref->GetComponent<game::PhotoBehaviour>();
  ASSERT_NE(photo, nullptr);
  EXPECT_TRUE(photo->isSpriteChanged);
  EXPECT_EQ(photo->GetComponent<game::PhysicalBehaviour>()->itemID, kPrintedPhotoId);
  EXPECT_NE(game::ItemCatalogue::Find(kPrintedPhotoId), nullptr);
}

}  // namespace
}  // namespace content
