/*
 * Runs the static AudioEngine with silence asked for and with an unusable device name, and expects
 * the same "dummy" driver from both. Start returns false in either case, though the engine still
 * counts as started. A LogCapture tells the two apart, by no warning or exactly one. Stop must end
 * each test because the engine's state is shared.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

TEST(AudioEngine, HeadlessStartUsesTheSilentDriverWithoutWarning) {
  LogCapture log;
  EXPECT_FALSE(AudioEngine::Start(true));
  EXPECT_TRUE(AudioEngine::IsStarted());
  EXPECT_EQ(AudioEngine::DriverName(), "dummy");
  EXPECT_GT(AudioEngine::outputRate(), 0);
  AudioEngine::Stop();
  EXPECT_FALSE(AudioEngine::IsStarted());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(AudioEngine, NoDeviceFallsBackToSilenceAfterOneWarning) {
  // The text is copied because setenv may invalidate this pointer; afterwards it serves just to
  // tell unset from empty.
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_FALSE(AudioEngine::Start(false));
  EXPECT_TRUE(AudioEngine::IsStarted());
  EXPECT_EQ(AudioEngine::DriverName(), "dummy");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "silent"));
  // Starting again while running changes nothing and says nothing.
  AudioEngine::Start(false);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  AudioEngine::Stop();
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
