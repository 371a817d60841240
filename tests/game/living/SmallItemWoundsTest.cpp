/*
 * Checks the small wounds left by airsoft pellets and by fixed wound points. A pellet reacts to
 * its first contact other than its own gun, is spent afterwards, and shrinks away over game time.
 * A wound point paints around its position when activated and thins the skin only when it has a
 * critical radius. Gore is switched on for every test because both rely on painting, and it is
 * switched off again at the end.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/object/Time.h"
#include "game/core/AirsoftBullet.h"
#include "game/core/Settings.h"
#include "game/core/WoundPoint.h"

using namespace engine;

namespace game {
namespace {

class SmallItemWoundsTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    Settings::isGoreEnabled = true;
    b = SpawnBody({0, 3});
  }
  void TearDown() override {
    // The setting is static, so it must be turned off again or later tests would run with gore.
    Settings::isGoreEnabled = false;
    BodyFixture::TearDown();
  }

  AirsoftBullet* Pellet(GameObject* gun) {
    PhysicalBehaviour* pellet = SpawnProp({1.5f, 3.6f}, MaterialType::Metal, {0.1f, 0.1f}, "Pellet");
    // The object is inactive while the bullet is added and filled in, so its start-up code sees
    // the gun, damage and radius instead of the defaults.
    pellet->gameObject()->SetActive(false);
    auto* bullet = pellet->gameObject()->AddComponent<AirsoftBullet>();
    bullet->woundRadius = {{1, 1}};
    bullet->damage = 5;
    bullet->sourceWeapon = gun;
    pellet->gameObject()->SetActive(true);
    return bullet;
  }
  static Collision2D Touch(GameObject* other) {
    Collision2D hit;
    hit.gameObject = other;
    hit.collider = other->GetComponent<Collider2D>();
    hit.rigidbody = other->GetComponent<Rigidbody2D>();
    return hit;
  }

  Body b;
};

// Touching its own gun does not use the pellet up, so the arm after it is still wounded. A wall
// does use it up, and the arm after the wall stays unhurt.
TEST_F(SmallItemWoundsTest, APelletWoundsTheFirstThingItHitsPastItsOwnGun) {
  GameObject* gun = SpawnProp({5, 3}, MaterialType::Metal, {1, 1}, "Gun")->gameObject();
  GameObject* wall = SpawnProp({-5, 3}, MaterialType::Brick, {1, 1}, "Wall")->gameObject();
  struct Case {
    const char* what;
    std::vector<GameObject*> hits;
    bool wounds;
  };
  const Case cases[] = {
      {"gun first, then the arm", {gun, b.arm()->gameObject()}, true},
      {"a wall first, then the arm", {wall, b.arm()->gameObject()}, false},
  };
  for (const Case& c : cases) {
    AirsoftBullet* bullet = Pellet(gun);
    float health = b.arm()->health;
    // The arm keeps the paint of the first case, so each case compares against its own starting
    // count and not against zero.
    size_t painted = b.arm()->woundBehaviour->paintedPixels.size();
    for (GameObject* other : c.hits) bullet->OnCollisionEnter2D(Touch(other));
    EXPECT_TRUE(bullet->collided) << c.what;
    EXPECT_EQ(b.arm()->health < health, c.wounds) << c.what;
    EXPECT_EQ(b.arm()->woundBehaviour->paintedPixels.size() > painted, c.wounds) << c.what;
  }
}

TEST_F(SmallItemWoundsTest, APelletShrinksAwayAfterThreeAndAHalfSecondsOfGameTime) {
  AirsoftBullet* bullet = Pellet(nullptr);
  Ref<GameObject> pellet = bullet->gameObject();
  // Frames still run while the time scale is 0, so five seconds of them would outlast the pellet
  // if its life were measured in real time.
  Time::SetTimeScale(0);
  StepSeconds(5);
  EXPECT_TRUE(pellet);
  EXPECT_EQ(pellet->transform()->localScale(), Vec3(1, 1, 1)) << "paused: no shrink";
  Time::SetTimeScale(1);
  // At 2.5 seconds the pellet is still there but already smaller. Another 1.1 makes 3.6, just past
  // its life of 3.5, and the reference then reads as empty.
  StepSeconds(2.5);
  ASSERT_TRUE(pellet);
  EXPECT_LT(pellet->transform()->localScale().x, 1.0f) << "shrinking";
  StepSeconds(1.1);
  EXPECT_FALSE(pellet);
}

TEST_F(SmallItemWoundsTest, AWoundPointPaintsItsWoundsAndACriticalOneOnlyWhenGiven) {
  // The plain point goes first, so the texel has not yet been thinned when its alpha is compared
  // with 1.
  for (bool critical : {false, true}) {
    // As a child of the torso the point sits at the torso's centre, and the wound is painted
    // there.
    GameObject* go = GameObject::Create("Bite", b.torso()->transform());
    auto* point = go->AddComponent<WoundPoint>();
    point->_transform = go->transform();
    point->woundBehaviour = b.torso()->woundBehaviour;
    point->woundRadius = {{1, 1}};
    if (critical) point->criticalWoundRadius = {{1, 1}};
    auto* wounds = b.torso()->woundBehaviour.get();
    // Old paint is cleared so that the check below can only see what this point painted.
    wounds->ClearPaintedPixels();
    point->Activate();
    EXPECT_FALSE(wounds->paintedPixels.empty());
    // The point sits on the torso's centre texel; only a critical wound thins the skin there.
    EXPECT_EQ(wounds->woundedTexture->GetPixel(kSize / 2, kSize / 2).a < 1.0f, critical) << critical;
  }
}

}  // namespace
}  // namespace game
