/*
 * Spreads the return of overlapping rebuilt bodies over many physics steps. Hold takes them all
 * out of the simulation, puts back those with room around them and queues the rest in waiting_.
 * Each FixedUpdate then lets a batch from the queue join, measuring the space with the same Crowd
 * count but a higher limit. The two counters behind the progress text grow with each Hold that
 * queues something and return to zero once the queue is empty.
 */
#include "game/scene/StaggeredJoin.h"

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {

// Solid colliders of other simulated bodies that overlap the bounds of rb's own, counted
// up to the crowd limit. A body out of the simulation is found by no query.
int Crowd(engine::Rigidbody2D* rb, int limit) {
  // Counts colliders, not bodies, so one neighbour with three solid colliders adds 3.
  std::vector<engine::Collider2D*> own;
  if (auto* body = rb->GetComponent<PhysicalBehaviour>()) body->GetOwnColliders(own);
  bool any = false;
  engine::Bounds box;
  for (engine::Collider2D* c : own) {
    if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
    if (any) box.Encapsulate(c->bounds());
    else box = c->bounds();
    any = true;
  }
  // A body without an active solid collider has a crowd of 0 and is never held back.
  if (!any) return 0;
  static std::vector<engine::Collider2D*> found;
  engine::ContactFilter2D solid;
  solid.useTriggers = true;
  engine::Physics2D::OverlapBox({box.center.x, box.center.y}, {box.size().x, box.size().y}, 0, solid, found);
  int crowd = 0;
  for (engine::Collider2D* c : found)
    if (!c->isTrigger() && c->attachedRigidbody() != rb && ++crowd >= limit) break;
  return crowd;
}

}  // namespace

StaggeredJoin* StaggeredJoin::On(engine::GameObject* host) {
  if (auto* existing = host->GetComponent<StaggeredJoin>()) return existing;
  return host->AddComponent<StaggeredJoin>();
}

void StaggeredJoin::Hold(const std::vector<PhysicalBehaviour*>& bodies) {
  // All out first, so that each body is counted against those before it only.
  std::vector<engine::Rigidbody2D*> candidates;
  // Null entries and bodies already out of the simulation are left as they are.
  for (PhysicalBehaviour* body : bodies)
    if (engine::Rigidbody2D* rb = body ? body->rb.get() : nullptr; rb && rb->simulated()) {
      rb->SetSimulated(false);
      candidates.push_back(rb);
    }
  size_t held = 0;
  // Each body put back counts for the next. Of 20 single-collider bodies on one otherwise empty
  // spot, the first 12 see 0 to 11 others and stay; the other 8 see 12 and wait, shown as 12/20.
  for (engine::Rigidbody2D* rb : candidates) {
    if (Crowd(rb, kCrowdLimit) < kCrowdLimit) {
      rb->SetSimulated(true);
      continue;
    }
    waiting_.emplace_back(rb);
    ++held;
  }
  if (held == 0) return;
  total_ += bodies.size();
  joined_ += bodies.size() - held;
  ShowProgress();
}

void StaggeredJoin::FixedUpdate() {
  if (!waiting_.empty()) JoinBatch();
}

// `scanned` counts only bodies that stay waiting, so a step looks at no more than 87: 64 blocked
// and 23 joined, or 63 and 24.
void StaggeredJoin::JoinBatch() {
  int joinedNow = 0, scanned = 0;
  for (auto it = waiting_.begin(); it != waiting_.end() && joinedNow < kJoinPerStep && scanned < kScanPerStep;) {
    engine::Rigidbody2D* rb = it->get();
    if (rb && Crowd(rb, kJoinCrowdLimit) >= kJoinCrowdLimit) {
      ++it;
      ++scanned;
      continue;
    }
    // A body destroyed while waiting leaves a null reference; it is dropped and counted as joined
    // so the progress can finish.
    if (rb) rb->SetSimulated(true);
    it = waiting_.erase(it);
    ++joined_;
    ++joinedNow;
  }
  if (waiting_.empty()) total_ = joined_ = 0;
  ShowProgress();
}

void StaggeredJoin::ShowProgress() {
  engine::Text* label = progressText.get();
  if (!label) return;
  label->gameObject()->SetActive(!waiting_.empty());
  if (!waiting_.empty())
    label->text = "Restoring objects: " + std::to_string(joined_) + "/" + std::to_string(total_);
}

}  // namespace game
