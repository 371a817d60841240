#pragma once

namespace engine {

// Draws the canvases.
class UiRenderer {
 public:
  static void Install();
};

}  // namespace engine
