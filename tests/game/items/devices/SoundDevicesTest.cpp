/*
 * Runs note blocks, music players and radios in the sandbox and checks which clip their audio
 * source holds, at what pitch, and whether it plays. The music player tests write a song into the
 * game's music folder and load it directly, from saved state or through a fake file picker, then
 * step frames until the worker thread has delivered it. The radio tests follow a timeline made of
 * the tape and track lengths, so those lengths and the stepped times have to change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Base64.h"
#include "engine/io/Wav.h"
#include "engine/platform/FakeFilePicker.h"
#include "engine/platform/Platform.h"
#include "engine/render/LineRenderer.h"
#include "game/core/ContraptionData.h"
#include "game/core/FileLimits.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/devices/MusicPlayerBehaviour.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "game/items/devices/RadioBehaviour.h"
#include "game/scene/SavedLinks.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;

// Makes a mono sine at half amplitude, so it cannot clip. The length sets the sample count: 3 s
// gives 66150 samples. Tones of different lengths also have different bytes, which lets a test
// tell one loaded sound from another.
std::vector<uint8_t> ToneWav(float seconds) {
  constexpr int kRate = 22050;
  std::vector<float> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  return engine::Wav::Encode(samples, 1, kRate);
}

// The length becomes a frame count at 8000 frames a second, so 0.5 s is 4000 frames. The radio
// tests rely on these exact lengths.
engine::AudioClip::Ptr Clip(const char* name, float seconds) {
  return engine::AudioClip::Create(name, static_cast<int>(seconds * 8000), 1, 8000).value();
}

class SoundDevicesTest : public testing::SandboxFixture {};

TEST(NoteBlockPitch, EqualTemperamentAroundTheBaseNote) {
  struct Case {
    int note, base;
    float cents, pitch;
  };
  // The pitch is 2 to the power of the distance in semitones over 12, with 100 cents to a
  // semitone. Note 67 over base 60 with 100 cents is 7 + 1 = 8 semitones, and -1200 cents is an
  // octave down, 0.5.
  for (Case c : {Case{72, 60, 0, 2}, Case{48, 60, 0, 0.5f}, Case{60, 60, 0, 1}, Case{60, 60, 100, std::pow(2.0f, 1 / 12.0f)},
                 Case{67, 60, 100, std::pow(2.0f, 8 / 12.0f)}, Case{69, 69, -1200, 0.5f}})
    EXPECT_NEAR(NoteBlockBehaviour::PitchOf(c.note, c.base, c.cents), c.pitch, 1e-5f) << c.note << " " << c.cents;
}

TEST_F(SoundDevicesTest, ANoteBlockPlaysItsNoteAndPops) {
  PhysicalBehaviour* body = SpawnProp({0, 0.5f}, MaterialType::Wood, {1, 1}, "Note block");
  auto* block = body->gameObject()->AddComponent<NoteBlockBehaviour>();
  block->dynamicObject = GameObject::Create("Face", body->transform());
  EXPECT_EQ(block->currentNoteNumber, 60);
  StepFrames(1);
  EXPECT_EQ(block->audioSource, body->audioSource);
  {
    // No base clip is set yet, so playing has to end in a warning. The capture lives in its own
    // block to cover this call alone.
    engine::LogCapture log;
    block->PlayNote();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoteBlockBehaviour: "));
  }
  block->baseNoteClip = Clip("sample", 0.5f);
  // One octave above the default note 60, hence the doubled pitch below.
  block->SetNoteNumber(72);
  block->PlayNote();
  EXPECT_FLOAT_EQ(body->audioSource->pitch(), 2);
  // The face is near its largest size, 1.4, at 0.3 s and back to normal size at 0.65 s.
  StepSeconds(0.3);
  EXPECT_NEAR(block->dynamicObject->transform()->localScale().x, 1.4f, 0.02f);
  StepSeconds(0.35);
  EXPECT_NEAR(block->dynamicObject->transform()->localScale().x, 1, 0.02f);
}

class MusicPlayerTest : public SoundDevicesTest {
 protected:
  void SetUp() override {
    SoundDevicesTest::SetUp();
    // Saved players name their sound inside the game's music folder.
    folder = MusicPlayerBehaviour::MusicFolder();
    std::filesystem::create_directories(folder);
    song = "song.wav";
    songBytes = ToneWav(3);
    std::ofstream(folder / song, std::ios::binary)
        .write(reinterpret_cast<const char*>(songBytes.data()), static_cast<std::streamsize>(songBytes.size()));
    body = SpawnProp({0, 0.5f}, MaterialType::Metal, {1, 1}, "Music player");
    params = body->gameObject()->AddComponent<ParameterBehaviour>();
    params->hasFloatParameter = true;
    params->_float = 1;
    player = body->gameObject()->AddComponent<MusicPlayerBehaviour>();
    player->parameterBehaviour = params;
    player->indicator = GameObject::Create("Indicator", body->transform());
    player->indicator->SetActive(false);
    player->speakerTransform = GameObject::Create("Speaker", body->transform())->transform();
    // The player is fully wired before its first frame, and this frame lets it start before a test
    // uses it.
    StepFrames(1);
  }
  void TearDown() override {
    // Deletes the whole music folder, so a file copied there by one test cannot be found by the
    // next. The platform reset also takes back a fake picker that a test has installed.
    std::filesystem::remove_all(folder);
    engine::Platform::Reset();
  }
  // The file is read on a worker thread, so frames alone do not bring it.
  void WaitFor(const std::function<bool()>& done) {
    // Gives up after 500 rounds of at least 2 ms each, about a second of real time, and returns
    // without failing. Callers therefore have to check the outcome themselves. The frame in each
    // round lets the player pick up what the worker has finished.
    for (int i = 0; i < 500 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      StepFrames(1);
    }
  }
  void WaitForLoad() {
    WaitFor([this] { return player->isAudioLoaded; });
  }
  std::filesystem::path folder;
  std::string song;
  std::vector<uint8_t> songBytes;
  PhysicalBehaviour* body = nullptr;
  ParameterBehaviour* params = nullptr;
  MusicPlayerBehaviour* player = nullptr;
};

TEST_F(MusicPlayerTest, LoadingWithoutPlayLeavesItOffUntilTheNextActivation) {
  // The second argument asks for playback once the sound is loaded; with false the player loads
  // and waits for an activation.
  player->LoadClipDirectly(song, false);
  EXPECT_FALSE(player->isEnabled);
  WaitForLoad();
  ASSERT_TRUE(player->isAudioLoaded);
  EXPECT_EQ(player->currentAudioPath, song);
  EXPECT_TRUE(player->audioSource->loop);
  EXPECT_FALSE(player->audioSource->isPlaying());
  player->Interact(false);
  EXPECT_TRUE(player->isEnabled);
  EXPECT_TRUE(player->indicator->activeSelf());
  EXPECT_TRUE(player->audioSource->isPlaying());
  // Changed while the sound is playing, to show that the pitch is taken from the parameter during
  // frames and not just at the start.
  params->_float = 1.5f;
  StepFrames(1);
  EXPECT_FLOAT_EQ(player->audioSource->pitch(), 1.5f) << "follows the number parameter";
  player->Interact(false);
  EXPECT_FALSE(player->audioSource->isPlaying());
  EXPECT_FALSE(player->indicator->activeSelf());
}

TEST_F(MusicPlayerTest, LoadingToPlaySwitchesItOnAndABadFileLogsTheError) {
  player->LoadClipDirectly(song, true);
  WaitForLoad();
  EXPECT_TRUE(player->isEnabled);
  EXPECT_TRUE(player->audioSource->isPlaying());

  auto* other = SpawnProp({3, 0.5f}, MaterialType::Metal)->gameObject()->AddComponent<MusicPlayerBehaviour>();
  StepFrames(1);
  engine::LogCapture log;
  other->LoadClipDirectly("missing.wav", true);
  // Waits for the log line because a failed load does not set isAudioLoaded, and WaitForLoad would
  // run through all its rounds.
  WaitFor([&log] { return log.Contains("Error loading audio: "); });
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error loading audio: "));
  EXPECT_FALSE(other->isAudioLoaded);
  // Playback was asked for, yet a failed load leaves the player switched off.
  EXPECT_FALSE(other->isEnabled);
}

TEST_F(MusicPlayerTest, ASavedPlayerReloadsFromItsPathOrFromItsCodeWhenItHasOne) {
  std::vector<uint8_t> wav = ToneWav(1);
  std::string code = engine::Base64::Encode(wav);
  ContraptionData data;
  std::vector<PhysicalBehaviour*> spawned{body};

  // The record holds the index into spawned, the path, whether it was playing, and the sound's
  // code. An empty code makes the player read the file by its path.
  data.musicPlayers = {{0, song, true, ""}};
  SavedLinks(data, spawned, nullptr).RestoreStates();
  WaitForLoad();
  EXPECT_EQ(player->currentAudioPath, song);
  EXPECT_EQ(player->currentAudioCode, engine::Base64::Encode(songBytes)) << "kept for the next save";
  EXPECT_TRUE(player->audioSource->isPlaying());

  // Cleared by hand, since the flag is still set from the first load and WaitForLoad would return
  // before the second one arrives.
  player->isAudioLoaded = false;
  // The path leads nowhere, so a successful load can come only from the code. The length of 1 s
  // confirms it, because the file in the folder lasts 3 s.
  data.musicPlayers = {{0, "/nowhere/else.wav", false, code}};
  SavedLinks(data, spawned, nullptr).RestoreStates();
  WaitForLoad();
  EXPECT_EQ(player->currentAudioCode, code);
  EXPECT_EQ(player->currentAudioPath, song) << "the path is not looked at";
  EXPECT_FALSE(player->isEnabled);
  EXPECT_NEAR(player->audioSource->clip->length(), 1, 0.01f);
}

// A shared scene names files of its maker's device: none of them is ever read, only a
// plain name inside the game's music folder is.
TEST_F(MusicPlayerTest, ASavedPathOutsideTheMusicFolderIsRefusedNotFollowed) {
  std::string outside = (std::filesystem::path(::testing::TempDir()) / "private.wav").string();
  std::ofstream(outside, std::ios::binary)
      .write(reinterpret_cast<const char*>(songBytes.data()), static_cast<std::streamsize>(songBytes.size()));
  // The first two entries name files that do exist, so they are refused for their form and not for
  // being absent. Even a full path into the music folder is turned down; the others try a parent
  // folder, a subfolder and a backslash.
  for (const std::string& saved : {outside, (folder / song).string(), std::string("../song.wav"),
                                   std::string("sub/song.wav"), std::string("..\\song.wav")}) {
    SCOPED_TRACE(saved);
    engine::LogCapture log;
    ContraptionData data;
    data.musicPlayers = {{0, saved, true, ""}};
    std::vector<PhysicalBehaviour*> spawned{body};
    SavedLinks(data, spawned, nullptr).RestoreStates();
    StepFrames(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a file of the game's music folder and was not loaded"));
    EXPECT_FALSE(player->isAudioLoaded);
    // The refused path is not kept either, so it cannot reach the next save.
    EXPECT_TRUE(player->currentAudioPath.empty());
  }
  std::filesystem::remove(outside);
}

TEST_F(MusicPlayerTest, APickedFileIsCopiedIntoTheMusicFolderAndKnownByItsName) {
  auto picker = std::make_unique<engine::FakeFilePicker>();
  // Ownership moves to the platform below, so this plain pointer is taken first and is used only
  // while that picker stays installed.
  engine::FakeFilePicker* fake = picker.get();
  engine::Platform::SetFilePicker(std::move(picker));
  std::filesystem::path downloads = std::filesystem::path(::testing::TempDir()) / "downloads";
  std::filesystem::create_directories(downloads);
  std::ofstream(downloads / "tune.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(songBytes.data()), static_cast<std::streamsize>(songBytes.size()));
  player->LoadMusic();
  // LoadMusic merely asks for a file; the load begins when the fake picker gives its answer.
  fake->Answer({(downloads / "tune.wav").string()});
  WaitForLoad();
  EXPECT_TRUE(player->audioSource->isPlaying());
  EXPECT_EQ(player->currentAudioPath, "tune.wav");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "tune.wav"));
  EXPECT_EQ(player->currentAudioCode, engine::Base64::Encode(songBytes));

  // Too large to be taken in at all: nothing is copied.
  std::filesystem::resize_file(downloads / "tune.wav", FileLimits::kSoundBytes + 1);
  // Removes the copy left by the first pick, so that a file found here afterwards would have to
  // come from the refused one.
  std::filesystem::remove(folder / "tune.wav");
  engine::LogCapture log;
  player->LoadMusic();
  fake->Answer({(downloads / "tune.wav").string()});
  // Checked without waiting, because the size is judged as the answer arrives and not on the
  // worker thread.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is larger than the limit of"));
  EXPECT_FALSE(std::filesystem::exists(folder / "tune.wav"));
  std::filesystem::remove_all(downloads);
}

TEST_F(MusicPlayerTest, ASavedSoundPastTheCapIsRefused) {
  engine::LogCapture log;
  ContraptionData data;
  // Four Base64 characters carry three bytes, so kSoundBytes / 3 * 4 characters hold the limit
  // rounded down to a multiple of three, and the 8 extra add six bytes. That is at least four
  // bytes past the limit whatever the rounding took off.
  data.musicPlayers = {{0, "", true, std::string(FileLimits::kSoundBytes / 3 * 4 + 8, 'A')}};
  std::vector<PhysicalBehaviour*> spawned{body};
  SavedLinks(data, spawned, nullptr).RestoreStates();
  StepFrames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the saved sound is larger than the limit"));
  EXPECT_FALSE(player->isAudioLoaded);
}

class RadioTest : public SoundDevicesTest {
 protected:
  void SetUp() override {
    SoundDevicesTest::SetUp();
    body = SpawnProp({0, 0.5f}, MaterialType::Metal, {1, 1}, "Radio");
    // Inactive before the radio is added, so the fields are filled, and a test can still change
    // the equaliser line, before the radio wakes. Each test switches the object on itself.
    body->gameObject()->SetActive(false);
    radio = body->gameObject()->AddComponent<RadioBehaviour>();
    for (const char* name : {"a", "b", "c"}) radio->sounds.push_back(Clip(name, 1));
    radio->tapeSound = Clip("tape", 0.5f);
    radio->speakerTransform = GameObject::Create("Speaker", body->transform())->transform();
    auto* line = GameObject::Create("Equaliser", body->transform())->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-0.4f, 0.2f, 0});
    line->SetPosition(1, {0.4f, 0.2f, 0});
    radio->eqLineRenderer = line;
    radio->eqBars = 3;
  }
  // What the source holds a little after each moment.
  std::string ClipAt(double seconds) {
    StepSeconds(seconds);
    return radio->aud && radio->aud->clip ? radio->aud->clip->name : "";
  }
  PhysicalBehaviour* body = nullptr;
  RadioBehaviour* radio = nullptr;
};

TEST_F(RadioTest, ItPlaysTheTapeThenEachTrackAndReshufflesAfterTheLast) {
  body->gameObject()->SetActive(true);
  ASSERT_EQ(radio->playlist.size(), 3u);
  radio->Interact();
  std::vector<std::string> heard;
  // One round lasts 1.5 s, 0.5 s of tape and 1 s of track. The clip is read at 0.1 s and 0.6 s of
  // the round, and the last step of 0.9 s reaches its end.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ClipAt(0.1), "tape");
    heard.push_back(ClipAt(0.5));
    StepSeconds(0.9);
  }
  // The playing order is shuffled, so the names are sorted to check that the three tracks were
  // heard once each.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
  // Past the last track: the tape, a tape-long wait, the tape again, the new first track.
  EXPECT_EQ(ClipAt(0.1), "tape");
  // An index of 3 is one past the last track. Counted from switching on, this is 4.6 s; the index
  // is back at 0 by 5.1 s, the tape is heard at 5.6 s and the new first track at 6.1 s.
  EXPECT_EQ(radio->currentTrackIndex, 3);
  StepSeconds(0.5);
  EXPECT_EQ(radio->currentTrackIndex, 0);
  EXPECT_EQ(ClipAt(0.5), "tape");
  EXPECT_EQ(ClipAt(0.5), radio->playlist[0]->name);
}

TEST_F(RadioTest, SwitchedOffDuringATrackItGoesOnWithTheNextOne) {
  body->gameObject()->SetActive(true);
  radio->Interact();
  // Falls inside the first track, which runs from 0.5 s to 1.5 s.
  StepSeconds(0.8);
  std::string first = radio->aud->clip->name;
  ASSERT_EQ(first, radio->playlist[0]->name);
  // A copy of the list, so that a reshuffle on switching back on would show up in the comparison.
  std::vector<engine::AudioClip::Ptr> order = radio->playlist;
  radio->Interact();
  EXPECT_FALSE(radio->aud->isPlaying());
  radio->Interact();
  EXPECT_EQ(radio->playlist, order) << "no reshuffle after a playing track";
  EXPECT_EQ(ClipAt(0.1), "tape");
  EXPECT_EQ(ClipAt(0.5), order[1]->name);
}

TEST_F(RadioTest, TheEqualiserJumpsOnlyItsOwnBarsAndFallsBackWhenOff) {
  body->gameObject()->SetActive(true);
  ASSERT_TRUE(radio->hasEqualiser());
  // The line was built with 2 points and is spread over 3 bars between the same ends, -0.4 and
  // 0.4, which puts the middle bar at x = 0.
  EXPECT_EQ(radio->eqLineRenderer->positionCount(), 3);
  EXPECT_FLOAT_EQ(radio->eqLineRenderer->startWidth(), 0.02f);
  EXPECT_FLOAT_EQ(radio->inactiveState[1].x, 0);
  radio->Interact();
  StepSeconds(1);
  EXPECT_EQ(radio->smoothedValues.size(), 3u);
  radio->Interact();
  // The bars sink gradually after switching off, so the values are compared with zero, and the
  // line with its resting height of 0.2, after 2 s.
  StepSeconds(2);
  for (float v : radio->smoothedValues) EXPECT_NEAR(v, 0, 1e-3f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(radio->eqLineRenderer->GetPosition(i).y, 0.2f, 1e-3f);
}

TEST_F(RadioTest, ALineWithOnePointIsNoEqualiserButTheRadioStillPlays) {
  radio->eqLineRenderer->SetPositionCount(1);
  // Opened before the object is switched on, because the warning about the line comes as the radio
  // wakes.
  engine::LogCapture log;
  body->gameObject()->SetActive(true);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_FALSE(radio->hasEqualiser());
  radio->Interact();
  EXPECT_EQ(ClipAt(0.1), "tape");
}

}  // namespace
}  // namespace game
