/*
 * Opens a stereo float output and keeps pulling blocks from one render function until closed. Open
 * stores that function first, then tries SDL's own driver choice, the dummy driver and finally a
 * pacing thread; whichever succeeds sets the rate and driver name. Rendering runs away from the
 * calling thread, in the SDL callback or the pacer, so Close must end both before the state they
 * use goes away.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <chrono>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* dev = static_cast<AudioDevice*>(self);
  // One stereo frame is 8 bytes, so 8192 bytes ask for 1024 frames.
  dev->render_(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool AudioDevice::TryOpen(const char* driver, int rate) {
  // Without a driver named here SDL's own choice applies, which honours SDL_AUDIODRIVER.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBlockFrames;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // Only the frequency may differ from the request; SDL converts format and channels, so the
  // callback can rely on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  ownSubsystem_ = true;
  rate_ = got.freq;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "unknown";
  return true;
}

void AudioDevice::StartPacer(int rate) {
  rate_ = rate;
  driver_ = "none";
  pacing_ = true;
  pacer_ = std::thread([this] {
    std::vector<float> block(kBlockFrames * 2);
    auto next = std::chrono::steady_clock::now();
    // 1024 frames at 48000 Hz give 21333 microseconds.
    const auto period = std::chrono::microseconds(1000000LL * kBlockFrames / rate_);
    while (pacing_) {
      render_(block.data(), kBlockFrames);
      // Advancing a fixed deadline keeps the time spent rendering from adding to the period.
      next += period;
      std::this_thread::sleep_until(next);
    }
  });
}

bool AudioDevice::Open(bool headless, int rate, RenderFn render) {
  if (open_) return false;
  render_ = std::move(render);
  open_ = true;
  if (!headless && TryOpen(nullptr, rate)) {
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  if (!headless)
    Log::Warning(std::string("No audio device could be opened (") + SDL_GetError() + "); the game goes on silent");
  if (TryOpen("dummy", rate)) {
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  if (headless) Log::Warning(std::string("The silent audio driver failed (") + SDL_GetError() + ")");
  StartPacer(rate);
  return true;
}

void AudioDevice::Close() {
  if (!open_) return;
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (ownSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownSubsystem_ = false;
  // The pacer's loop ends only once this is false, so it must be cleared before the join.
  pacing_ = false;
  if (pacer_.joinable()) pacer_.join();
  open_ = false;
  driver_.clear();
}

}  // namespace engine
