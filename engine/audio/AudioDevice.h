#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace engine {

// The sound output: an SDL audio device whose callback thread pulls stereo float frames
// from a render function. When no real device opens it falls back to SDL's dummy driver,
// and when even that fails, to a thread of its own that renders and discards at the same
// pace, so sounds still start and end on time.
class AudioDevice {
 public:
  using RenderFn = std::function<void(float* stereo, int frames)>;
  static constexpr int kBlockFrames = 1024;

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // headless goes straight to the dummy driver. Logs one warning when it has to fall back.
  // Returns false only when already open.
  bool Open(bool headless, int rate, RenderFn render);
  void Close();
  bool isOpen() const { return open_; }
  // "dummy", the real driver's name, or "none" for the own pacing thread.
  const std::string& driver() const { return driver_; }
  int rate() const { return rate_; }
  // True when a device that someone could hear is playing.
  bool audible() const { return open_ && driver_ != "dummy" && driver_ != "none"; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  bool TryOpen(const char* driver, int rate);
  void StartPacer(int rate);

  RenderFn render_;
  uint32_t device_ = 0;
  bool open_ = false;
  bool ownSubsystem_ = false;
  std::string driver_;
  int rate_ = 0;
  std::atomic<bool> pacing_{false};
  std::thread pacer_;
};

}  // namespace engine
