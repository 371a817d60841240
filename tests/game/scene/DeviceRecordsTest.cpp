#include <gtest/gtest.h>

#include "game/items/devices/MusicPlayerBehaviour.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "tests/game/scene/ContraptionSaveFixture.h"

namespace game {
namespace {

class DeviceRecordsTest : public testing::ContraptionSaveFixture {};

TEST_F(DeviceRecordsTest, MusicPlayersWithAFileAndNoteBlocksAreSaved) {
  PhysicalBehaviour* withFile = Item({0, 1}, 7);
  withFile->gameObject()->AddComponent<MusicPlayerBehaviour>()->currentAudioPath = "/music/song.ogg";
  PhysicalBehaviour* withoutFile = Item({2, 1}, 7);
  withoutFile->gameObject()->AddComponent<MusicPlayerBehaviour>();
  PhysicalBehaviour* block = Item({4, 1}, 7);
  block->gameObject()->AddComponent<NoteBlockBehaviour>()->currentNoteNumber = 64;
  Select({withFile, withoutFile, block});
  ContraptionData data = Save("Band");
  ASSERT_EQ(data.musicPlayers.size(), 1u);
  EXPECT_EQ(data.musicPlayers[0].audioPath, "/music/song.ogg");
  EXPECT_FALSE(data.musicPlayers[0].playing);
  EXPECT_TRUE(data.musicPlayers[0].audio.empty()) << "the sound itself is never written";
  ASSERT_EQ(data.noteBlocks.size(), 1u);
  EXPECT_EQ(data.noteBlocks[0].note, 64);
  EXPECT_NE(data.noteBlocks[0].id, data.musicPlayers[0].id);
}

}  // namespace
}  // namespace game
