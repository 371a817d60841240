/*
 * Puts a shirt object on wearable body parts and checks who may wear it, where it sits and how it
 * is held. Each test builds cloths with a helper, calls Wear on the torso and then reads both
 * sides of the bond: the cloth's transform and the lists kept on the part. The torso and the arm
 * are set up as two different wearable kinds, so the row chosen for a part shows in the cloth's
 * offset.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/WearableBehaviour.h"

namespace game {
namespace {

using engine::GameObject;

// The torso is wearable kind 1 and the arm, its child wearable, kind 2.
class ClothWearingTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    // Without gravity the body and the loose shirts stay where they are put.
    engine::Physics2D::gravity = {0, 0};
    body = SpawnBody({0, 10});
    torso = body.torso()->gameObject()->AddComponent<WearableBehaviour>();
    torso->id = 1;
    arm = body.arm()->gameObject()->AddComponent<WearableBehaviour>();
    arm->id = 2;
  }

  ClothBehaviour* Cloth(int32_t clothID, bool passive = true) {
    GameObject* go = GameObject::Create("Shirt");
    go->transform()->SetPosition({5, 10, 0});
    go->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    go->AddComponent<engine::BoxCollider2D>();
    go->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<PhysicalBehaviour>();
    auto* cloth = go->AddComponent<ClothBehaviour>();
    cloth->clothID = clothID;
    cloth->disableCollisionOnWear = passive;
    // Each row pairs a wearable kind with the cloth's local offset, so the torso (kind 1) gives x
    // = 0.1 and the arm (kind 2) x = 0.3.
    cloth->wearableObjects = {{1, {0.1f, 0.2f}, nullptr}, {2, {0.3f, 0.0f}, nullptr}};
    return cloth;
  }

  Body body;
  WearableBehaviour* torso = nullptr;
  WearableBehaviour* arm = nullptr;
};

TEST_F(ClothWearingTest, APartWearsOneClothOfAKindUntilThatOneIsGone) {
  ClothBehaviour* first = Cloth(7);
  ASSERT_TRUE(first->Wear(torso, nullptr, false));
  EXPECT_EQ(first->transform()->parent(), torso->transform());
  EXPECT_EQ(first->transform()->localPosition().x, 0.1f);
  EXPECT_EQ(torso->wearedClothesIDs, std::vector<int32_t>{7});
  ASSERT_EQ(body.torso()->GetComponent<PhysicalBehaviour>()->wearedClothes.size(), 1u);

  // Same clothID as the first, which is what makes the torso refuse it.
  ClothBehaviour* second = Cloth(7);
  EXPECT_FALSE(second->Wear(torso, nullptr, false));
  EXPECT_FALSE(second->isWeared);
  EXPECT_EQ(second->transform()->parent(), nullptr);

  engine::Object::Destroy(first->gameObject());
  // Destroy takes effect at the end of the frame, so the lists can only be read after one has run.
  StepFrames(1);
  EXPECT_TRUE(torso->wearedClothesIDs.empty());
  EXPECT_TRUE(body.torso()->GetComponent<PhysicalBehaviour>()->wearedClothes.empty());
  EXPECT_TRUE(second->Wear(torso, nullptr, false));
}

TEST_F(ClothWearingTest, NoFittingRowUsesTheFirstAndAMirroredPartFlipsTheCloth) {
  ClothBehaviour* cloth = Cloth(3);
  // Kind 5 matches neither part, so the offset of 0.4 can only come from the fallback to the first
  // row.
  cloth->wearableObjects = {{5, {0.4f, 0.0f}, nullptr}};
  engine::Vec3 s = torso->transform()->localScale();
  torso->transform()->SetLocalScale({-s.x, s.y, s.z});
  ASSERT_TRUE(cloth->Wear(torso, nullptr, false));
  EXPECT_FLOAT_EQ(cloth->transform()->localPosition().x, 0.4f);
  // Two scales of the same sign give a positive product, whichever way the torso is turned.
  EXPECT_GT(cloth->transform()->lossyScale().x * torso->transform()->lossyScale().x, 0.0f) << "faces the same way";
}

TEST_F(ClothWearingTest, AJointedClothIsHeldByAFixedJointAndDressesChildParts) {
  // The link to the arm is set by hand, as the fixture's wearables start with no children.
  torso->childs = {arm};
  ClothBehaviour* cloth = Cloth(4, false);
  ASSERT_TRUE(cloth->Wear(torso, nullptr, true));
  StepSeconds(0.2);
  EXPECT_NE(cloth->GetComponent<engine::FixedJoint2D>(), nullptr);
  EXPECT_EQ(arm->wearedClothesIDs, std::vector<int32_t>{4}) << "a copy on the child part";
  EXPECT_TRUE(cloth->wearedChild);
}

}  // namespace
}  // namespace game
