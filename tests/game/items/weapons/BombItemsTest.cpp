/*
 * Checks the items that carry, trigger or imitate bombs: cluster bombs, a detonator, a landmine, a
 * falling mine and fireworks. A test links an item to its bomb or prefab by hand, activates it
 * through Interact(), Explosive() or a direct trigger callback, and steps time to see the result.
 * Alive() tells whether an object has survived, and Count() tells how many clones of a marked
 * template have appeared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/ClusterBombBehaviour.h"
#include "game/items/weapons/DetonatorBehaviour.h"
#include "game/items/weapons/FallingMineBehaviour.h"
#include "game/items/weapons/FireworkBehaviour.h"
#include "game/items/weapons/FireworkBoxBehaviour.h"
#include "game/items/weapons/LandmineBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

// An empty marker: put on a template, it is carried by the clones, so a search for this type finds
// them among the other objects. The template itself is not found, which is why six clones give a
// count of exactly six.
struct Shard : engine::Behaviour {};

class BombItemsTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    // Without gravity, a speed seen later comes from the item and not from falling.
    engine::Physics2D::gravity = {0, 0};
  }
  BombBehaviour* Bomb(Vec2 at, const std::string& name = "Bomb") {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Metal, {0.3f, 0.3f}, name);
    auto* bomb = body->gameObject()->AddComponent<BombBehaviour>();
    // Small enough that a blast does not disturb the clones and objects a test still wants to look
    // at.
    bomb->explosionRadius = 0.1f;
    return bomb;
  }
  static int Count() { return static_cast<int>(engine::FindObjectsOfType<Shard>().size()); }
  static bool Alive(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
};

// The shards are read straight after Explosive() with no step between, so their positions are
// still the spawn points and their velocities the launch values.
TEST_F(BombItemsTest, AClusterBombScattersAFanAroundWorldUpWithSpacedSpawnPoints) {
  GameObject* shard = engine::Templates::CreateRoot("Submunition");
  shard->AddComponent<Shard>();
  shard->AddComponent<engine::Rigidbody2D>();
  BombBehaviour* bomb = Bomb({0, 20});
  // A fan that followed this turn would throw shards downwards and fail the check on v.y below.
  bomb->transform()->SetLocalEulerAngles({0, 0, 120});  // the bomb's own turn does not matter
  auto* cluster = bomb->gameObject()->AddComponent<ClusterBombBehaviour>();
  cluster->submunitionPrefab = shard;
  // Equal ends make the random count exactly 6.
  cluster->submunitionCount = {6, 6};
  StepFrames(1);
  bomb->Explosive();
  auto shards = engine::FindObjectsOfType<Shard>();
  ASSERT_EQ(shards.size(), 6u);
  for (size_t i = 0; i < shards.size(); ++i) {
    Vec2 p = shards[i]->transform()->position();
    Vec2 fromBomb = p - Vec2{0, 20};
    // x comes before y here, so the angle is measured from world up: straight up gives 0 and
    // straight right gives 90.
    float angle = std::atan2(fromBomb.x, fromBomb.y) * 180 / 3.14159265f;
    EXPECT_LE(std::fabs(angle), 80 + 20 + 1e-3f) << "within the fan, each turned by up to 20 more";
    EXPECT_LE(fromBomb.magnitude(), 0.8f + 1e-4f);
    Vec2 v = shards[i]->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_GE(v.magnitude(), 3 - 1e-3f);
    // A spawn point may lie up to 100 degrees from up, slightly below level, but the launch must
    // still have an upward part.
    EXPECT_GT(v.y, 0);
  }
}

TEST_F(BombItemsTest, AClusterBombOfItselfOnlyWarns) {
  BombBehaviour* bomb = Bomb({0, 20});
  auto* cluster = bomb->gameObject()->AddComponent<ClusterBombBehaviour>();
  cluster->submunitionPrefab = bomb->gameObject();
  // The capture has to exist before the first frame, so that the warning is caught whether it
  // comes at start or at the explosion.
  engine::LogCapture log;
  StepFrames(1);
  bomb->Explosive();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Bomb: submunitionPrefab указывает на сам объект, клонировать взрывающуюся бомбу нельзя"));
}

// Use and explosion are separate moments: isUsed is set within Interact(), while the bomb still
// stands then and is gone 0.15 s later. The remote reaches it through the pointer.
TEST_F(BombItemsTest, TheDetonatorFiresItsBombOnceAfterItsDelay) {
  BombBehaviour* bomb = Bomb({5, 20});
  Ref<GameObject> target = bomb->gameObject();
  auto* remote = GameObject::Create("Remote")->AddComponent<DetonatorBehaviour>();
  remote->bombBehaviour = bomb;
  StepFrames(1);
  remote->Interact();
  EXPECT_TRUE(remote->isUsed);
  EXPECT_TRUE(Alive(target));
  StepSeconds(0.15);
  EXPECT_FALSE(Alive(target));
}

TEST_F(BombItemsTest, ALandmineFiresOnceWhenSomethingSolidStepsIn) {
  BombBehaviour* bomb = Bomb({0, 20});
  bomb->explosionTime = 0;
  Ref<GameObject> mine = bomb->gameObject();
  GameObject* trigger = GameObject::Create("Mine trigger");
  auto* land = trigger->AddComponent<LandmineBehaviour>();
  land->bombBehaviour = bomb;
  GameObject* zone = GameObject::Create("Zone");
  auto* zoneCollider = zone->AddComponent<engine::BoxCollider2D>();
  zoneCollider->SetIsTrigger(true);
  // The callbacks are called directly, so nothing needs to move or overlap. The trigger zone comes
  // first, to show that the later reaction is due to the solid floor.
  land->OnTriggerEnter2D(zoneCollider);
  EXPECT_TRUE(Alive(trigger)) << "a trigger does not set it off";
  land->OnTriggerEnter2D(floor->GetComponent<engine::Collider2D>());
  // A second entry in the same frame must leave the bomb activated.
  land->OnTriggerEnter2D(floor->GetComponent<engine::Collider2D>());
  EXPECT_TRUE(bomb->isInteracted);
  StepFrames(3);
  EXPECT_FALSE(Alive(mine));
}

TEST_F(BombItemsTest, AFallingMineTurnsItsNoseIntoItsFlightOnlyWhenMoving) {
  PhysicalBehaviour* shell = SpawnProp({0, 20}, MaterialType::Metal, {0.2f, 0.6f}, "Shell");
  auto* mine = shell->gameObject()->AddComponent<FallingMineBehaviour>();
  mine->angleOffset = 90;  // the nose points along the shell's up axis
  shell->rb->SetVelocity({0.05f, 0});
  // One short frame is enough to see whether steering has begun.
  engine.StepFrame(0.02);
  EXPECT_NEAR(shell->rb->angularVelocity(), 0, 1e-4f) << "too slow to steer";
  shell->rb->SetVelocity({10, 0});
  StepSeconds(1.5);
  // The shell starts with its nose up at 90 degrees and has to turn to about 0. A nose.x above 0.9
  // leaves it some 26 degrees of error.
  Vec2 nose = FallingMineBehaviour::DegreeToVector2(shell->rb->rotation() + 90);
  EXPECT_GT(nose.x, 0.9f) << "nose along the flight to the right";
}

// The single rocket runs on its default fuse, which must end between 1.9 and 2.1 s after
// Interact(). The box then launches one rocket per half second, starting after the first interval:
// at 0.5, 1, 1.5, 2 and 2.5 s.
TEST_F(BombItemsTest, FireworksBurstOnTimeOrOnContactAndTheBoxEmptiesOnce) {
  PhysicalBehaviour* timed = SpawnProp({-10, 20}, MaterialType::Other, {0.2f, 0.6f}, "Rocket");
  auto* rocket = timed->gameObject()->AddComponent<FireworkBehaviour>();
  rocket->_rigidbody = timed->rb;
  Ref<GameObject> timedObject = timed->gameObject();
  StepFrames(1);
  rocket->Interact();
  StepSeconds(1.9);
  EXPECT_TRUE(Alive(timedObject));
  EXPECT_GT(timed->rb->velocity().y, 0) << "it flies on its thrust";
  StepSeconds(0.2);
  EXPECT_FALSE(Alive(timedObject));

  GameObject* prefab = engine::Templates::CreateRoot("Box rocket");
  prefab->AddComponent<Shard>();
  prefab->AddComponent<engine::Rigidbody2D>();
  // A fuse of 100 s keeps the launched rockets in the world until they are counted.
  prefab->AddComponent<FireworkBehaviour>()->explosionTime = 100;
  BombBehaviour* boxBomb = Bomb({10, 20}, "Box");
  auto* box = boxBomb->gameObject()->AddComponent<FireworkBoxBehaviour>();
  box->fireworkAmount = 5;
  box->fireRate = 0.5f;
  box->firePoints = {box->transform()};
  box->fireworkPrefab = prefab;
  box->bombBehaviour = boxBomb;
  StepFrames(1);
  box->Interact();
  // A second activation must not start another series; that would raise the counts of 4 and 5
  // below.
  box->Interact();
  StepSeconds(2.45);
  EXPECT_EQ(Count(), 4);
  StepSeconds(0.1);
  EXPECT_EQ(Count(), 5) << "the last rocket 2.5 s after activation";
  StepFrames(2);
  EXPECT_EQ(box->GetComponent<BombBehaviour>(), nullptr) << "an empty box cannot explode";
}

}  // namespace
}  // namespace game
