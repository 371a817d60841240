/*
 * Follows a strike signal from its activation to the end of its timed sequence, using short fixed
 * delays so that each stage falls at a known second. One test runs a whole plane strike, one asks
 * directly for bomb spawn points beside scenery, and one lets a flare burn out. The plane is a
 * template whose interaction event calls a counting component, which shows how often the strike
 * activates it.
 */
#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/ThunderboltStrike.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

// The count is static because the strike flies its own copy of the template, which the test cannot
// reach beforehand. Reflect registers Activate under the name that AddPersistent is given, so the
// two strings must match.
struct Plane : engine::Behaviour {
  static inline int activations = 0;
  static void Reflect(engine::ComponentType& t) { t.Op("Activate", &Plane::Activate); }
  void Activate() { ++activations; }
};

class AirstrikeTest : public testing::SandboxFixture {
 protected:
  // Both activation times are 0.5, which leaves no spread: the call comes at 0.5 s and the strike
  // at 0.5 + 1 = 1.5 s.
  ThunderboltStrike* Signal(ThunderboltStrike::AirstrikeType type) {
    GameObject* go = GameObject::Create("Signal");
    go->transform()->SetPosition({0, 0.5f, 0});
    auto* signal = go->AddComponent<ThunderboltStrike>();
    signal->airstrikeType = type;
    signal->activationTime = {0.5f, 0.5f};
    signal->startSoundAfter = 0.5f;
    signal->startFireAfter = 1;
    signal->fireTime = 2;
    return signal;
  }
  float ViewTop() const { return engine::Camera::main()->ViewportToWorldPoint({0.5f, 1, 0}).y; }
};

TEST_F(AirstrikeTest, ThePlaneArrivesAboveTheViewIsActivatedTwiceAndLeaves) {
  GameObject* plane = engine::Templates::CreateRoot("Plane");
  Plane::activations = 0;
  plane->AddComponent<Interactable>()->onInteract.AddPersistent(plane->AddComponent<Plane>(), "Activate");
  ThunderboltStrike* signal = Signal(ThunderboltStrike::AirstrikeType::Warthog);
  signal->strikePrefab = plane;
  // A Ref tests false once its object is destroyed, so it can be checked after the signal has
  // removed itself, when the plain pointer is no longer usable.
  Ref<GameObject> signalObject = signal->gameObject();
  signal->Interact();
  signal->Interact();
  StepSeconds(1.6);  // called at 0.5 s, strikes at 1.5 s
  auto planes = engine::FindObjectsOfType<Plane>();
  ASSERT_EQ(planes.size(), 1u) << "one strike for two activations";
  Ref<GameObject> flying = planes[0]->gameObject();
  EXPECT_GT(flying->transform()->position().y, ViewTop() + 49);
  EXPECT_EQ(Plane::activations, 1);
  // Now at 3.6 s, just past the end of the fire time at 1.5 + 2 = 3.5 s, when the second
  // activation comes.
  StepSeconds(2);
  EXPECT_EQ(Plane::activations, 2);
  EXPECT_FALSE(signalObject);
  ASSERT_TRUE(flying);
  StepSeconds(1.1);
  EXPECT_FALSE(flying);
}

TEST_F(AirstrikeTest, ABombSpawnPointInsideSceneryMovesToTheOtherSide) {
  float top = ViewTop();
  // The spawn point lies as far to the side of the target as it lies above it. With a view top of
  // 10 and a margin of 5 that is 15 - 0.5 = 14.5, so the rock is centred on the point at x = 14.5
  // or -14.5.
  float h = top + ThunderboltStrike::kMargin - 0.5f;
  for (float side : {-1.0f, 1.0f}) {  // scenery on one side only
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({side * h, top + ThunderboltStrike::kMargin, 0});
    rock->AddComponent<engine::BoxCollider2D>()->SetSize({3, 3});
    // Repeated so that one lucky pick of the free side cannot pass for avoiding the rock.
    for (int i = 0; i < 8; ++i) {
      int sign = 0;
      ThunderboltStrike* signal = Signal(ThunderboltStrike::AirstrikeType::Bomb);
      signal->SpawnOutsideCamera(nullptr, {0, 0.5f}, ThunderboltStrike::kMargin, sign, nullptr, 0, true);
      EXPECT_EQ(static_cast<float>(sign), -side);
      engine::Object::Destroy(signal->gameObject());
    }
    engine::Object::Destroy(rock);
    // The old rock must be gone before the next one is placed, or both sides would be blocked.
    StepFrames(2);
  }
}

TEST_F(AirstrikeTest, ASignalFlareBurnsForItsTimeAndCallsNothing) {
  GameObject* plane = engine::Templates::CreateRoot("Plane");
  plane->AddComponent<Plane>();
  ThunderboltStrike* signal = Signal(ThunderboltStrike::AirstrikeType::SignalFlare);
  signal->strikePrefab = plane;
  GameObject* light = GameObject::Create("Light", signal->transform());
  light->SetActive(false);
  signal->fireLight = light;
  signal->Interact();
  StepSeconds(0.5);
  EXPECT_TRUE(light->activeSelf());
  // The total of 2.1 s is just past the fire time of 2.
  StepSeconds(1.6);
  EXPECT_FALSE(light->activeSelf());
  StepSeconds(5);
  EXPECT_TRUE(engine::FindObjectsOfType<Plane>().empty());
  EXPECT_TRUE(signal->gameObject()->activeInHierarchy()) << "the flare stays";
}

}  // namespace
}  // namespace game
