#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"

namespace game {

class PhysicalBehaviour;

// Keeps a rebuilt pile from stalling the physics. Box2D's pair search walks a body's
// whole contact list for every new pair, so n bodies overlapping in one spot cost about
// n^3 on the step they meet (3,000 crates saved at one point: minutes, gigabytes). A
// rebuilt body that overlaps many bodies of the world is taken out of the simulation
// where it stands and joins the world once its spot has cleared, a few bodies per physics
// step, so each batch is pushed apart before the next arrives. A paused game keeps the
// pile as it was saved.
class StaggeredJoin : public engine::Behaviour {
 public:
  // A body joins while its bounds overlap fewer solid colliders than this.
  static constexpr int kCrowdLimit = 12;
  // A waiting body joins once its spot holds fewer than this: enough for a pile to flow
  // out at a good pace, few enough for the pair search.
  static constexpr int kJoinCrowdLimit = 48;
  // At most this many bodies join per physics step...
  static constexpr int kJoinPerStep = 24;
  // ...out of this many waiting ones looked at, which bounds the cost of a step.
  static constexpr int kScanPerStep = 64;

  // Shows "Restoring objects: {joined}/{total}" while a pile is joining; may be none.
  engine::Ref<engine::Text> progressText;

  // The joiner of the spawner's scene: the one on `host` or a new one there.
  static StaggeredJoin* On(engine::GameObject* host);

  // Sorts the rebuilt bodies (loose top-level objects, in rebuild order) into those that
  // stay in the simulation and those that wait.
  void Hold(const std::vector<PhysicalBehaviour*>& bodies);
  // Bodies still waiting to join.
  size_t pending() const { return waiting_.size(); }

  void FixedUpdate() override;

 private:
  void JoinBatch();
  void ShowProgress();

  std::deque<engine::Ref<engine::Rigidbody2D>> waiting_;
  size_t total_ = 0;
  size_t joined_ = 0;
};

}  // namespace game
