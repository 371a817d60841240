#pragma once

namespace game {

// Keeps the logic sockets of the scene upright and shown or hidden. So far only the
// visibility switch the data-cable view flips.
class SocketStabilizerManager {
 public:
  static inline bool isSocketsVisible = false;
  static void SetSocketsVisible(bool value) { isSocketsVisible = value; }
};

}  // namespace game
