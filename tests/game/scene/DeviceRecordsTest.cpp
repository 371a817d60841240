/*
 * Hangs device components on fixture items, selects and saves them, then reads the lists of the
 * returned ContraptionData. Saving writes at most one device record per object, into the list for
 * that kind of device. A record's place in its list follows the order of the selection, so the
 * tests address records by index.
 */
#include <gtest/gtest.h>

#include "game/items/devices/MusicPlayerBehaviour.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "game/items/devices/PhotoBehaviour.h"
#include "tests/game/scene/ContraptionSaveFixture.h"

namespace game {
namespace {

class DeviceRecordsTest : public testing::ContraptionSaveFixture {};

TEST_F(DeviceRecordsTest, MusicPlayersWithAFileAndNoteBlocksAreSaved) {
  PhysicalBehaviour* withFile = Item({0, 1}, 7);
  auto* music = withFile->gameObject()->AddComponent<MusicPlayerBehaviour>();
  music->currentAudioPath = "song.ogg";
  music->currentAudioCode = "T2dnUw==";
  // This player has no audio path, so it must leave no record: two players are selected and one
  // record is expected.
  PhysicalBehaviour* withoutFile = Item({2, 1}, 7);
  withoutFile->gameObject()->AddComponent<MusicPlayerBehaviour>();
  PhysicalBehaviour* block = Item({4, 1}, 7);
  block->gameObject()->AddComponent<NoteBlockBehaviour>()->currentNoteNumber = 64;
  Select({withFile, withoutFile, block});
  ContraptionData data = Save("Band");
  ASSERT_EQ(data.musicPlayers.size(), 1u);
  EXPECT_EQ(data.musicPlayers[0].audioPath, "song.ogg") << "a name in the game's music folder";
  EXPECT_FALSE(data.musicPlayers[0].playing);
  EXPECT_EQ(data.musicPlayers[0].audio, "T2dnUw==") << "the sound travels with the scene";
  ASSERT_EQ(data.noteBlocks.size(), 1u);
  EXPECT_EQ(data.noteBlocks[0].note, 64);
  // Two different objects were saved, so their records must carry different ids.
  EXPECT_NE(data.noteBlocks[0].id, data.musicPlayers[0].id);
}

TEST_F(DeviceRecordsTest, PhotosSaveTheirPictureAndTheFirstDeviceComponentDecides) {
  PhysicalBehaviour* printed = Item({0, 1}, 7);
  auto* photo = printed->gameObject()->AddComponent<PhotoBehaviour>();
  photo->spriteRenderer = printed->GetComponent<engine::SpriteRenderer>();
  auto picture = engine::Texture2D::Create(4, 4).value();
  // The 4 x 4 texture needs exactly 16 colours, one per pixel.
  picture->SetPixels32(std::vector<engine::Color32>(16, engine::Color32{10, 200, 30, 255}));
  photo->SetSprite(engine::Sprite::Create(picture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100));
  PhysicalBehaviour* blank = Item({2, 1}, 7);
  blank->gameObject()->AddComponent<PhotoBehaviour>();
  PhysicalBehaviour* both = Item({4, 1}, 7);
  // The note block goes on before the photo, and the first device component wins: this object adds
  // to noteBlocks, while photos stays at two, from printed and blank.
  both->gameObject()->AddComponent<NoteBlockBehaviour>();
  both->gameObject()->AddComponent<PhotoBehaviour>();
  Select({printed, blank, both});
  ContraptionData data = Save("Album");
  ASSERT_EQ(data.photos.size(), 2u);
  EXPECT_FALSE(data.photos[0].texture.empty());
  EXPECT_TRUE(data.photos[1].texture.empty()) << "an unchanged photo keeps its template's picture";
  EXPECT_EQ(data.noteBlocks.size(), 1u);
}

}  // namespace
}  // namespace game
