/*
 * Checks the arithmetic of the transform hierarchy: converting between local and world space,
 * mirrored and flattened scales, reparenting, refused input and the order of siblings. Each test
 * builds one or two levels of objects under a TestEngine, sets poses through one space and reads
 * them back through the other.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
// Compares to 1e-4 because the poses pass through float rotations. A failure is reported at these
// lines, not at the caller's.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST(Transform, ChildFollowsParentRotationAndScale) {
  TestEngine engine;
  GameObject* p = GameObject::Create("p");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetEulerAngles({0, 0, 90});
  p->transform()->SetLocalScale({2, 2, 1});
  GameObject* c = GameObject::Create("c", p->transform());
  c->transform()->SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1, 0) becomes (2, 0), turns to (0, 2) and lands on (10,
  // 2). InverseTransformPoint undoes these in the opposite order.
  ExpectNear(c->transform()->position(), {10, 2, 0});
  ExpectNear(c->transform()->InverseTransformPoint({10, 2, 0}), {0, 0, 0});
  ExpectNear(p->transform()->InverseTransformPoint(c->transform()->position()), {1, 0, 0});
  EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3);
  ExpectNear(c->transform()->lossyScale(), {2, 2, 1});
}

TEST(Transform, MirroredWithZeroZScaleStaysInvertible) {
  TestEngine engine;
  GameObject* p = GameObject::Create("p");
  // A zero z scale makes the full 3D matrix singular, so a plain inverse would fail; x and y must
  // still convert both ways.
  p->transform()->SetLocalScale({-1, 1, 0});
  GameObject* c = GameObject::Create("c", p->transform());
  c->transform()->SetLocalPosition({2, 1, 0});
  ExpectNear(c->transform()->position(), {-2, 1, 0});
  ExpectNear(p->transform()->InverseTransformPoint({-2, 1, 0}), {2, 1, 0});
  c->transform()->SetPosition({-3, 0, 0});
  // World x of -3 divided by the parent's -1 gives 3.
  ExpectNear(c->transform()->localPosition(), {3, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPoseAndRefusesCycles) {
  TestEngine engine;
  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition({5, 5, 0});
  a->transform()->SetEulerAngles({0, 0, 45});
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition({1, 2, 3});
  // Keeping the world pose under a parent turned by 45 degrees means the local pose has to change
  // to make up for it.
  b->transform()->SetParent(a->transform(), true);
  ExpectNear(b->transform()->position(), {1, 2, 3});
  EXPECT_NEAR(b->transform()->eulerAngles().z, 0, 1e-3);
  // b is already a's child, so this would close a loop. The call leaves both links as they were.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(a->transform()->Find("b"), b->transform());
  b->transform()->SetParent(nullptr, false);
  ExpectNear(b->transform()->position(), b->transform()->localPosition());
}

TEST(Transform, NaNNeverEntersTheHierarchy) {
  TestEngine engine;
  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition({1, 1, 0});
  a->transform()->SetPosition({NAN, 0, 0});
  // The whole vector is refused, not just its bad part: y stays 1 although the call passed 0.
  ExpectNear(a->transform()->position(), {1, 1, 0});
}

TEST(Transform, SiblingOrder) {
  TestEngine engine;
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", p->transform());
  GameObject* b = GameObject::Create("b", p->transform());
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}
