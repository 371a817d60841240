#pragma once

union SDL_Event;

namespace engine {

// Turns SDL's events into Input's injected events: coordinates flipped to a bottom-left
// origin and scaled to drawable pixels, key symbols mapped to KeyCode, SDL finger ids
// to small stable ids. Quit and focus events go to the application.
class SdlInputSource {
 public:
  // Drains SDL's queue; does nothing while SDL video is not running.
  static void Poll();
  static void Process(const SDL_Event& event);
  static bool touchDevicePresent();
};

}  // namespace engine
