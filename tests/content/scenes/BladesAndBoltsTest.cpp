#include <gtest/gtest.h>

#include <cmath>

#include "HumanPlayFixture.h"
#include "content/catalogue/Blades.h"
#include "content/catalogue/Launchers.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/DecalReceiver.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/PhysicalBulletBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/SharpConnector.h"
#include "game/living/SharpExitTrigger.h"
#include "game/living/WoundBehaviour.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr float kDegrees = 57.29578f;

// The sandbox's crossbow, knife and sword used on the sandbox's human.
class BladesAndBoltsTest : public testing::HumanPlayFixture {
 protected:
  // Throws item `id` point first (its point is its local up) into the head at `speed`.
  GameObject* Throw(int32_t id, float speed) {
    Vec2 aim = At(Part(body, "Head")->transform());
    GameObject* item = SpawnAt(id, {aim.x - 1.2f, aim.y})->gameObject();
    item->transform()->SetEulerAngles({0, 0, -90});
    auto* rb = item->GetComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({speed, 0});
    return item;
  }
  // The wounded pictures of `parts`, pixel by pixel.
  static std::vector<engine::Color> Skin(const std::vector<engine::Ref<game::LivingBehaviour>>& parts) {
    std::vector<engine::Color> skin;
    for (auto& part : parts) {
      const engine::Texture2D& picture = *part->woundBehaviour->woundedTexture;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) skin.push_back(picture.GetPixel(x, y));
    }
    return skin;
  }
};

TEST_F(BladesAndBoltsTest, ABoltTurnsIntoItsFlight) {
  LoadSandbox();
  GameObject* crossbow = SpawnAt(kCrossbowId, {-6, 2})->gameObject();
  crossbow->transform()->SetEulerAngles({0, 0, 30});
  crossbow->GetComponent<game::Interactable>()->Interact();
  auto bolts = engine::FindObjectsOfType<game::PhysicalBulletBehaviour>();
  ASSERT_EQ(bolts.size(), 1u);
  engine::Ref<GameObject> bolt = bolts[0]->gameObject();
  // Gravity bends the flight down through the second; the point follows all the way.
  float flight = 30;
  for (int tenth = 0; tenth < 10; ++tenth) {
    engine.StepSeconds(0.1);
    ASSERT_TRUE(bolt);
    Vec2 v = bolt->GetComponent<engine::Rigidbody2D>()->velocity();
    flight = std::atan2(v.y, v.x) * kDegrees;
    EXPECT_NEAR(std::remainder(bolt->transform()->eulerAngles().z, 360.0f), flight, 3) << "after " << tenth + 1 << " tenths";
  }
  EXPECT_LT(flight, 25) << "the flight turned down";
}

// Stabbed into the human and pulled back out, a blade keeps the blood on its own picture
// and leaves a wound where its point came out.
TEST_F(BladesAndBoltsTest, ABladePulledOutOfAHumanKeepsItsBloodAndLeavesAnExitWound) {
  for (int32_t id : {kKnifeId, kSwordId}) {
    SCOPED_TRACE(id);
    LoadSandboxWithHuman({0, 1.6f});
    GameObject* blade = Throw(id, 15);
    auto* sharp = blade->GetComponent<game::SharpBehaviour>();
    for (int frame = 0; frame < 30 && sharp->connectedBodies.empty(); ++frame) engine.StepFrame();
    ASSERT_FALSE(sharp->connectedBodies.empty()) << "stuck in the body";
    auto* blood = blade->GetComponent<game::DecalReceiver>();
    ASSERT_NE(blood, nullptr);
    ASSERT_FALSE(blood->decals.empty()) << "the stab left blood on the blade";
    std::vector<engine::Ref<game::LivingBehaviour>> parts;
    for (auto& pb : sharp->connectedBodies) parts.push_back(pb->living);
    std::vector<engine::Color> stabbed = Skin(parts);

    auto* rb = blade->GetComponent<engine::Rigidbody2D>();
    // Pulled straight back before the blade settles in.
    for (int frame = 0; frame < 20; ++frame) {
      rb->SetVelocity({-5, 0});
      engine.StepFrame();
    }
    for (auto& part : parts) EXPECT_FALSE(part->GetComponent<game::SharpConnector>()->sharpConnected) << "pulled free";
    EXPECT_NE(Skin(parts), stabbed) << "the point painted an exit wound";
    engine::Ref<GameObject> decal = blood->decals.back();
    ASSERT_TRUE(decal);
    EXPECT_EQ(decal->transform()->parent(), blade->transform()) << "the blood went with the blade";
    EXPECT_TRUE(decal->activeInHierarchy());
  }
}

}  // namespace
}  // namespace content
