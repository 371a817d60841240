#include "game/living/PatrolZombie.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/living/LivingPart.h"

namespace game {

namespace {
constexpr float kPatrolDelay = 3.0f;
// The zombie walk plays a little faster than a walk.
constexpr float kPatrolAnimationSpeed = 1.25f;
}  // namespace

void PatrolZombie::OnEnable() {
  auto* part = GetComponent<LivingPart>();
  if (part && part->humanBeh) StartCoroutine(Patrol(part->humanBeh));
}

engine::Routine PatrolZombie::Patrol(engine::Ref<HumanoidBehaviour> body) {
  co_await engine::wait::Seconds(kPatrolDelay);
  if (!body) co_return;
  _transform = transform();
  currentHumanBehaviour = body;
  if (body->animator) body->animator->speed = kPatrolAnimationSpeed;
  FindTarget();
  StartCoroutine(Search());
  body->SetAnimation(body->zombieWalkAnimationID);
}

engine::Routine PatrolZombie::Search() {
  while (true) {
    co_await engine::wait::Seconds(renewTargetTime);
    FindTarget();
  }
}

void PatrolZombie::FindTarget() {
  HumanoidBehaviour* body = currentHumanBehaviour.get();
  if (!body || !_transform) return;
  if (HumanoidController::Instance && HumanoidController::Instance->humanBehaviour.get() == body) return;
  engine::Vec3 at = _transform->position();
  for (engine::Collider2D* col : engine::Physics2D::OverlapCircleAll({at.x, at.y}, targetFindRadius)) {
    auto* part = col->GetComponent<LivingPart>();
    if (!part) continue;
    const auto& own = body->bodyPartsBeh;
    if (std::find(own.begin(), own.end(), engine::Ref<LivingPart>(part)) != own.end()) continue;
    // The body faces +x while its root's x scale is positive. Mirroring it at every search
    // whatever its facing would turn it away again from a target it had turned to, so it
    // only turns when the target lies behind it.
    float toTarget = part->transform()->position().x - at.x;
    bool facesRight = body->transform()->localScale().x >= 0;
    if (toTarget != 0 && (toTarget > 0) != facesRight) body->ReverseBody();
    // A knockout's get-up ends the walk; a found target starts it again.
    if (!body->isAnimating) body->SetAnimation(body->zombieWalkAnimationID);
    return;
  }
}

}  // namespace game
