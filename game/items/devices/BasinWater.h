#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace game {

class DestructibleTerrain;
class WaterBehaviour;

// Water standing in a hollow of a terrain piece that blasts dig into: the open ground under
// its level that joins the water under its surface point, drawn and felt only there, so it
// ends where the ground first rises above its level. Each time the ground is traced again
// the water finds the highest level that the ground holds with no more water than it
// started with: a dig through a bank lets it run into the crater beyond, or out down to the
// breach when it would reach the side of the piece; a crater under it fills and the surface
// sinks. The piece's bottom edge holds water, as the rock under it does.
//
// Sits beside the `WaterBehaviour` of the same object, whose level it keeps, with a sprite
// renderer it draws into and the box trigger it fits to the water.
class BasinWater : public engine::Behaviour {
 public:
  engine::Ref<DestructibleTerrain> terrain;
  // A point of the full surface over the hollow, in the world.
  engine::Vec2 surfacePoint;

  void Start() override;
  void Update() override;

  // Whether water stands at a world point now.
  bool IsWaterAt(engine::Vec2 world) const;
  // Pixels of the ground that the water fills now, and how many it started with.
  int filledPixels() const { return filled_; }
  int fullPixels() const { return full_; }

 private:
  bool Prepare();
  void Settle();
  // Fills the ground under `rows` rows from the surface point's column; false when the
  // water gets out at a side of the piece or is more than it started with.
  bool Holds(int rows);
  void Draw();
  void FitTrigger();

  WaterBehaviour* water_ = nullptr;
  std::shared_ptr<engine::Texture2D> picture_;
  int seenRebuilds_ = -1;
  // The ground's pixels the water may fill: every column, the rows below top_.
  int width_ = 0, top_ = 0, seedColumn_ = 0;
  int level_ = 0;  // rows of water now
  int filled_ = 0, full_ = -1;
  std::vector<uint8_t> open_;
  std::vector<uint8_t> wet_;
  std::vector<int> frontier_;
};

}  // namespace game
