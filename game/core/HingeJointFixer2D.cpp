#include "game/core/HingeJointFixer2D.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics2D.h"

namespace game {

void HingeJointFixer2D::Reflect(engine::ComponentType& t) { t.Op("Fix", &HingeJointFixer2D::Fix); }

void HingeJointFixer2D::Start() {
  connectedBodies.clear();
  NoteConnectedBodies();
  StartCoroutine(FixNextFrame());
}

// A fix asked for before the first frame (an item mirrored as it is spawned) finds the
// bodies still on the joints.
void HingeJointFixer2D::NoteConnectedBodies() {
  for (size_t i = connectedBodies.size(); i < jointsToFix.size(); ++i)
    connectedBodies.push_back(jointsToFix[i] ? jointsToFix[i]->connectedBody() : nullptr);
}

engine::Routine HingeJointFixer2D::FixNextFrame() {
  co_await engine::wait::NextFrame();
  Fix();
}

// The physics engine first takes up every transform change, so that each joint measures its
// anchors from where the bodies stand now, not from where they stood at the last step.
void HingeJointFixer2D::Fix() {
  engine::Physics2D::SyncTransforms();
  NoteConnectedBodies();
  for (size_t i = 0; i < jointsToFix.size() && i < connectedBodies.size(); ++i) {
    engine::Joint2D* joint = jointsToFix[i].get();
    if (!joint) continue;
    joint->SetConnectedBody(nullptr);
    joint->SetConnectedBody(connectedBodies[i].get());
  }
}

}  // namespace game
