#include "game/living/SuitBehaviour.h"

#include "engine/object/GameObject.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
// A mirrored suit bends its hinges the other way.
void MirrorLimits(engine::GameObject& piece) {
  if (piece.transform()->localScale().x >= 0.0f) return;
  auto* hinge = piece.GetComponent<engine::HingeJoint2D>();
  if (!hinge || !hinge->useLimits()) return;
  engine::JointAngleLimits2D limits = hinge->limits();
  hinge->SetLimits({-limits.min, -limits.max});
}
}  // namespace

void SuitBehaviour::Start() {
  for (size_t i = 0; i < clothes.size(); ++i) {
    engine::Collider2D* piece = clothes[i].get();
    if (!piece) continue;
    ActionManager::AddObject(piece->gameObject());
    for (size_t j = i + 1; j < clothes.size(); ++j)
      if (clothes[j]) engine::Physics2D::IgnoreCollision(piece, clothes[j].get(), true);
    // A piece spawned over the limb it fits may already be on it: it stays on its wearer.
    if (piece->transform()->parent() == transform()) {
      piece->transform()->SetParent(nullptr, true);
      if (auto* physical = piece->GetComponent<PhysicalBehaviour>()) physical->parent = nullptr;
    }
    MirrorLimits(*piece->gameObject());
  }
}

}  // namespace game
