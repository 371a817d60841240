#include <gtest/gtest.h>

#include "BossMapFixture.h"
#include "content/catalogue/Blades.h"
#include "content/maps/MapScenes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/SharpBehaviour.h"

namespace content::testing {
namespace {

using engine::GameObject;
using engine::Vec2;

// The graveyard's ritual dagger and its totem, used on a human spawned from the menu.
class HalloweenTotemTest : public BossMapFixture {
 protected:
  // Throws `blade` point first into the torso of `body`.
  void ThrustIntoHead(GameObject* blade, game::HumanoidBehaviour* body) {
    game::LivingPart* torso = body->bodyPartsBeh.empty() ? nullptr : body->bodyPartsBeh.front().get();
    ASSERT_NE(torso, nullptr);
    Vec2 aim = At(torso->transform());
    blade->transform()->SetPosition({aim.x - 1.2f, aim.y, 0});
    blade->transform()->SetEulerAngles({0, 0, -90});
    auto* rb = blade->GetComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({15, 0});
    auto* sharp = blade->GetComponent<game::SharpBehaviour>();
    for (int frame = 0; frame < 30 && sharp->connectedBodies.empty(); ++frame) engine.StepFrame();
    ASSERT_FALSE(sharp->connectedBodies.empty()) << blade->name << " stuck in the torso";
  }
  static bool Awake() {
    GameObject* eyes = Named("Totem Eyes");
    GameObject* flames = Named("Totem Flames");
    return eyes && flames && eyes->activeInHierarchy() && eyes->transform()->localScale().y > 0.99f &&
           flames->activeInHierarchy() && flames->GetComponent<engine::ParticleSystem>()->particleCount() > 0;
  }
};

// A stab with the ritual dagger kills the human at once, and its soul bursts from the wound
// a moment later; stabbed beside the totem, the totem opens its eyes and burns. The sandbox's
// own knife wounds without killing, and wakes nothing even at the totem.
TEST_F(HalloweenTotemTest, AKillingStabBesideTheTotemWakesIt) {
  struct Case {
    const char* what;
    bool ritualDagger;
    float x;
    bool wakes;
  } cases[] = {
      {"the dagger at the totem", true, 1.5f, true},
      {"the dagger out along the graveyard", true, 12, false},
      {"a knife at the totem", false, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenFromMenu(kHalloweenScene);
    EXPECT_FALSE(Named("Totem Eyes")->activeInHierarchy()) << "the totem sleeps";
    body = SpawnHuman({c.x, 2.2f});
    ASSERT_NE(body, nullptr);
    engine.StepSeconds(1);
    GameObject* blade = c.ritualDagger ? Named("Ritual Dagger(Clone)") : SpawnAt(kKnifeId, {c.x - 3, 3})->gameObject();
    ASSERT_NE(blade, nullptr);
    ThrustIntoHead(blade, body);
    EXPECT_EQ(body->mainLivingBehaviour->isDead, c.ritualDagger);
    engine.StepSeconds(1.2);
    EXPECT_EQ(Named("Soul Release(Clone)") != nullptr, c.ritualDagger) << "the soul bursts out";
    engine.StepSeconds(2);
    EXPECT_EQ(Awake(), c.wakes);
  }
}

}  // namespace
}  // namespace content::testing
