#include "game/living/SharpConnector.h"

#include <algorithm>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpBehaviour.h"

namespace game {

void SharpConnector::OnPhysicalAwake(PhysicalBehaviour& physical) {
  physical.sharpConnector = this;
  physicalBehaviour = &physical;
}

void SharpConnector::Start() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  if (createTrigger) CreateTrigger();
}

// A new box sizes itself to the sprite, as the engine does for boxes on sprites.
void SharpConnector::CreateTrigger() {
  auto* box = gameObject()->AddComponent<engine::BoxCollider2D>();
  if (auto* look = GetComponent<engine::SpriteRenderer>(); look && look->sprite) {
    engine::Bounds b = look->localBounds();
    box->SetSize({b.extents.x * 2, b.extents.y * 2});
    box->SetOffset({b.center.x, b.center.y});
  }
  box->SetIsTrigger(true);
  trigger_ = box;
  IgnoreOwnBody(*box);
}

// The trigger waits for blades, and no blade comes from the part's own body, whose parts
// ignore each other. Left to overlap the neighbouring parts and their triggers, it would
// keep a dozen pairs per body under test in every physics step, most of a crowd's pairs.
void SharpConnector::IgnoreOwnBody(engine::Collider2D& trigger) {
  auto* part = GetComponent<LivingPart>();
  if (!part || !part->humanBeh) return;
  HumanoidBehaviour& body = *part->humanBeh;
  body.DisableCollision(&trigger, true);
  for (const auto& other : body.bodyPartsBeh) {
    auto* connector = other && other.get() != part ? other->GetComponent<SharpConnector>() : nullptr;
    if (connector && connector->trigger_) engine::Physics2D::IgnoreCollision(&trigger, connector->trigger_.get(), true);
  }
}

void SharpConnector::ConnectSharp(SharpBehaviour* sharpBehaviour, engine::SliderJoint2D* sliderJoint,
                                  float disconnectCooldownTime) {
  if (!sharpBehaviour) return;
  engine::Collider2D* blade = sharpBehaviour->bladeCollider.get();
  bool inside = std::any_of(enteredColliders.begin(), enteredColliders.end(), [blade](const auto& c) { return c.get() == blade; });
  if (!inside && OverlapsTrigger(blade)) {
    enteredColliders.push_back(blade);
    inside = true;
  }
  if (inside) {
    joints.push_back(sliderJoint);
    sharpBehaviours.push_back(sharpBehaviour);
    sharpConnected = true;
  } else {
    DisconnectSharp(sharpBehaviour, sliderJoint);
  }
  if (disconnectCooldownTime <= 0) return;
  isDisconnectCooldown = false;
  if (disconnectCooldown) StopCoroutine(disconnectCooldown);
  disconnectCooldown = StartCoroutine(DisconnectCooldown(disconnectCooldownTime));
}

engine::Routine SharpConnector::DisconnectCooldown(float seconds) {
  isDisconnectCooldown = true;
  co_await engine::wait::Seconds(seconds);
  isDisconnectCooldown = false;
}

// The physics engine reports a trigger overlap a step after it begins, so a blade fast
// enough to touch the part's shape in the same step would otherwise count as outside.
bool SharpConnector::OverlapsTrigger(const engine::Collider2D* blade) const {
  if (!blade) return false;
  for (engine::Collider2D* c : gameObject()->GetComponents<engine::Collider2D>())
    if (c->isTrigger() && c->enabled() && engine::Physics2D::Distance(c, blade).isOverlapped()) return true;
  return false;
}

void SharpConnector::OnTriggerEnter2D(engine::Collider2D* other) {
  bool known = std::any_of(enteredColliders.begin(), enteredColliders.end(), [other](const auto& c) { return c.get() == other; });
  if (!known) enteredColliders.push_back(other);
}

void SharpConnector::OnTriggerExit2D(engine::Collider2D* other) {
  if (isDisconnectCooldown) return;
  if (sharpConnected) {
    for (size_t i = 0; i < sharpBehaviours.size(); ++i) {
      SharpBehaviour* blade = sharpBehaviours[i].get();
      if (!blade || blade->bladeCollider.get() != other) continue;
      DisconnectSharp(blade, i < joints.size() ? joints[i].get() : nullptr);
      break;
    }
  }
  enteredColliders.erase(std::remove_if(enteredColliders.begin(), enteredColliders.end(),
                                        [other](const auto& c) { return c.get() == other; }),
                         enteredColliders.end());
}

void SharpConnector::DisconnectSharp(SharpBehaviour* sharpBehaviour, engine::SliderJoint2D* joint) {
  sharpBehaviour->StopConnection(joint, {0, 0}, physicalBehaviour.get());
  if (sharpBehaviour->bladeExitTrigger) sharpBehaviour->bladeExitTrigger->ClearConnected();
  if (auto blade = std::find(sharpBehaviours.begin(), sharpBehaviours.end(), engine::Ref<SharpBehaviour>(sharpBehaviour));
      blade != sharpBehaviours.end())
    sharpBehaviours.erase(blade);
  if (auto j = std::find(joints.begin(), joints.end(), engine::Ref<engine::SliderJoint2D>(joint)); j != joints.end())
    joints.erase(j);
  if (joints.empty()) sharpConnected = false;
}

}  // namespace game
