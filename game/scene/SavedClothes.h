#pragma once

namespace game {

class PhysicalBehaviour;

// What a rebuilt saved scene does to its clothes before their links are restored.
class SavedClothes {
 public:
  // A rebuilt cloth waits before it dresses child parts, which the saved scene dresses already.
  static void HoldChildDressing(PhysicalBehaviour* body);
};

}  // namespace game
