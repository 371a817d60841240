/*
 * Steps the fight music, the boss health bar and the following eye through time and checks the
 * state they reach. The music tests use short generated clips, so that a wait slightly longer than
 * a clip moves the manager on to its next track. The health bar and the eye are wired by hand
 * inside their own tests, and their waits are chosen around the length of a fade or a drift.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/object/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/bosses/BossHealthbar.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/FollowingEye.h"
#include "../support/SandboxFixture.h"

namespace game::testing {
namespace {

using engine::AudioClip;

class BossFrameTest : public SandboxFixture {
 protected:
  // Builds the manager on an inactive object, so its start-up sees every clip already assigned,
  // then steps one frame to let it choose the first track. Without an intro that is the phase one
  // loop.
  FightMusicManager* Music(bool withIntro) {
    auto* go = engine::GameObject::Create("Music");
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    music = go->AddComponent<FightMusicManager>();
    music->audioSource = source;
    if (withIntro) music->introMusic = Clip("intro", 0.5f);
    music->phaseOneLoopMusic = Clip("loop1", 2);
    music->phaseTwoTransitionMusic = Clip("transition", 0.5f);
    music->phaseTwoLoopMusic = Clip("loop2", 2);
    music->deathMusic = Clip("death", 1);
    go->SetActive(true);
    StepFrames(1);
    return music;
  }
  // Makes a mono clip at 8000 samples a second, so half a second is 4000 samples.
  static AudioClip::Ptr Clip(const std::string& name, float seconds) {
    return AudioClip::Create(name, static_cast<int>(seconds * 8000), 1, 8000).value();
  }
  // Tells which clip is assigned to the source, not whether it is sounding; a stopped source still
  // reports its last clip.
  const AudioClip* Playing() const { return music->audioSource->clip.get(); }
  FightMusicManager* music = nullptr;
};

TEST_F(BossFrameTest, MusicRunsFromTheIntroThroughBothPhasesAndEndsOnceWithDeath) {
  Music(true);
  EXPECT_EQ(Playing(), music->introMusic.get());
  // The wait outlasts the intro of 0.5 s, and the same margin serves for the transition below.
  StepSeconds(0.7);
  EXPECT_EQ(Playing(), music->phaseOneLoopMusic.get()) << "the loop follows the intro";
  EXPECT_TRUE(music->audioSource->loop);
  music->PlayPhaseTwoTransition();
  EXPECT_EQ(Playing(), music->phaseTwoTransitionMusic.get());
  music->PlayPhaseTwoTransition();
  music->PlayPhaseOneLoop();
  EXPECT_EQ(Playing(), music->phaseTwoTransitionMusic.get()) << "a second transition and the first phase do nothing";
  StepSeconds(0.7);
  EXPECT_EQ(Playing(), music->phaseTwoLoopMusic.get());
  EXPECT_FALSE(music->isTransitioningToPhaseTwo);
  music->PlayDeathMusic();
  EXPECT_EQ(Playing(), music->deathMusic.get());
  // Once the death music has had its turn the phase two loop may replace it, but a second death
  // call must not.
  music->PlayPhaseTwoLoop();
  music->PlayDeathMusic();
  EXPECT_EQ(Playing(), music->phaseTwoLoopMusic.get()) << "the death music plays once";
}

TEST_F(BossFrameTest, WithoutAnIntroTheLoopStartsAtOnceAndAPausedIntroNeverCountsAsFinished) {
  Music(false);
  EXPECT_EQ(Playing(), music->phaseOneLoopMusic.get());
  // Destroy takes effect with the frame, so one is stepped before the second manager is built.
  engine::Object::Destroy(music->gameObject());
  StepFrames(1);

  Music(true);
  music->OnApplicationPause(true);
  // A stopped source looks just like a finished intro. Only the pause keeps the manager from
  // moving on, even though the wait is twice the intro's length.
  music->audioSource->Stop();
  StepSeconds(1);
  EXPECT_EQ(Playing(), music->introMusic.get());
  music->OnApplicationPause(false);
  StepFrames(1);
  EXPECT_EQ(Playing(), music->phaseOneLoopMusic.get());
}

TEST_F(BossFrameTest, TheHealthBarFillsAndFadesOnlyWithACanvasGroup) {
  auto* bar = engine::GameObject::Create("Bar")->AddComponent<BossHealthbar>();
  auto* slider = engine::GameObject::Create("Slider")->AddComponent<engine::Slider>();
  slider->gameObject()->SetActive(false);
  bar->healthBarSlider = slider;
  bar->ActivateHealthBar(2000);
  EXPECT_TRUE(slider->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(slider->maxValue(), 2000);
  bar->UpdateSlider(1500);
  EXPECT_FLOAT_EQ(slider->value(), 1500);
  bar->DeactivateHealthBar();
  // This is longer than the fade takes with a group, so a slider still active here means that no
  // fade ran at all.
  StepSeconds(4);
  EXPECT_TRUE(slider->gameObject()->activeSelf()) << "no canvas group, no fade";

  auto* group = bar->gameObject()->AddComponent<engine::CanvasGroup>();
  bar->healthbarCanvasGroup = group;
  bar->DeactivateHealthBar();
  // The fade is still under way after 1.5 s and has ended by 3.5 s, when the slider is switched
  // off too.
  StepSeconds(1.5);
  EXPECT_GT(group->alpha, 0.0f);
  StepSeconds(2);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(slider->gameObject()->activeSelf());
}

TEST_F(BossFrameTest, ThePupilStaysInItsEllipseAndDriftsBackWhenTheTargetSitsOnTheSocket) {
  auto* eye = engine::GameObject::Create("Eye");
  auto* pupil = engine::GameObject::Create("Pupil", eye->transform());
  auto* target = engine::GameObject::Create("Target");
  auto* follow = eye->AddComponent<FollowingEye>();
  follow->pupil = pupil->transform();
  follow->target = target->transform();
  follow->radiusX = 0.2f;
  follow->radiusY = 0.1f;
  target->transform()->SetPosition({100, 100, 0});
  float maxX = 0, maxY = 0;
  // The largest offset over all frames is kept, so a pupil that overshoots on its way out fails as
  // well as one that ends outside.
  for (int i = 0; i < 60; ++i) {
    StepFrames(1);
    maxX = std::max(maxX, std::fabs(pupil->transform()->localPosition().x));
    maxY = std::max(maxY, std::fabs(pupil->transform()->localPosition().y));
  }
  EXPECT_LE(maxX, 0.2f + 1e-6f);
  EXPECT_LE(maxY, 0.1f + 1e-6f);
  EXPECT_GT(pupil->transform()->localPosition().x, 0.1f);
  // The target now sits exactly on the eye and gives no direction to look in, so the pupil must
  // settle at its centre.
  target->transform()->SetPosition({0, 0, 0});
  StepSeconds(1);
  EXPECT_NEAR(pupil->transform()->localPosition().magnitude(), 0, 1e-3f);
}

}  // namespace
}  // namespace game::testing
