/*
 * Checks that an Interactable raises its event and flips its state when used, and that repeat mode
 * raises it again every 0.1 s of game time. A Counter on the same object is bound to the event and
 * records the time of each call, so the tests can judge both the number of activations and their
 * spacing. TurnToggle switches the repeat on with an immediate first activation, and off without
 * one.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"
#include "game/core/Interactable.h"

using namespace engine;

namespace game {
namespace {

// Stands in for the item operation a template binds to the activation event.
class Counter : public Behaviour {
 public:
  // Persistent calls are bound by name, so Hit has to be registered under the string that the
  // fixture passes to AddPersistent.
  static constexpr const char* kTypeName = "InteractableTest.Counter";
  std::vector<double> at;
  static void Reflect(ComponentType& t) { t.Op("Hit", &Counter::Hit); }
  void Hit() { at.push_back(Time::timeAsDouble()); }
};

// Members are initialised in the order they are declared. The engine has to stay first, since the
// objects below are created in it, and the constructor body can bind the event only once both
// components exist.
struct InteractableTest : ::testing::Test {
  TestEngine engine;
  GameObject* go = GameObject::Create("Lamp");
  Counter* counter = go->AddComponent<Counter>();
  Interactable* item = go->AddComponent<Interactable>();
  InteractableTest() { item->onInteract.AddPersistent(counter, "Hit"); }
};

TEST_F(InteractableTest, InteractRaisesAndFlipsOnlyOnActiveObjects) {
  item->Interact();
  EXPECT_EQ(counter->at.size(), 1u);
  EXPECT_TRUE(item->isActivated);
  item->Interact();
  EXPECT_FALSE(item->isActivated);

  auto* holder = GameObject::Create("Holder");
  go->transform()->SetParent(holder->transform());
  // The lamp itself is still switched on; only its parent is off. The check has to look at the
  // whole hierarchy, and neither the event nor the flip may happen.
  holder->SetActive(false);
  item->Interact();
  EXPECT_EQ(counter->at.size(), 2u) << "inactive in the hierarchy: no event";
  EXPECT_FALSE(item->isActivated);

  holder->SetActive(true);
  item->hasActivationState = false;
  item->Interact();
  item->Interact();
  EXPECT_EQ(counter->at.size(), 4u);
  EXPECT_FALSE(item->isActivated) << "no state to flip";
}

TEST_F(InteractableTest, RepeatModeActivatesEveryPeriodOfGameTime) {
  engine.StepFrame();
  double start = Time::timeAsDouble();
  item->TurnToggle();
  EXPECT_TRUE(item->isToggle());
  engine.StepSeconds(0.35);
  ASSERT_EQ(counter->at.size(), 4u) << "at 0, 0.1, 0.2 and 0.3 s";
  // Repeats can run only on frames, so each may be late by up to one frame of 1/60 s. The errors
  // must not add up over the repeats.
  for (size_t i = 0; i < counter->at.size(); ++i)
    EXPECT_NEAR(counter->at[i] - start, 0.1 * static_cast<double>(i), 1.0 / 60.0 + 1e-6) << i;

  Time::SetTimeScale(0);
  engine.StepSeconds(1);
  EXPECT_EQ(counter->at.size(), 4u) << "nothing repeats while paused";
  Time::SetTimeScale(1);
  item->TurnToggle();
  engine.StepSeconds(0.5);
  EXPECT_EQ(counter->at.size(), 4u);
  EXPECT_FALSE(item->isToggle());
}

TEST_F(InteractableTest, ToggleTwiceWithinThePeriodActivatesOnce) {
  item->TurnToggle();
  engine.StepSeconds(0.05);
  // Switching off at 0.05 s must cancel the repeat that is due at 0.1 s, which leaves only the
  // immediate activation.
  item->TurnToggle();
  engine.StepSeconds(0.5);
  EXPECT_EQ(counter->at.size(), 1u);
}

TEST_F(InteractableTest, RepeatModeEndsWithTheObjectAndIsNotCopied) {
  item->TurnToggle();
  GameObject* copy = Instantiate(go);
  auto* copied = copy->GetComponent<Interactable>();
  EXPECT_FALSE(copied->isToggle()) << "a new item starts with repeat mode off";
  EXPECT_EQ(copied->onInteract.persistentCalls().size(), 1u);

  go->SetActive(false);
  go->SetActive(true);
  // If the flag stayed set after the repeat was stopped, the next TurnToggle would switch the mode
  // off instead of starting it.
  EXPECT_FALSE(item->isToggle()) << "switching off stopped the repeat and its mode";
  size_t before = counter->at.size();
  engine.StepSeconds(0.3);
  EXPECT_EQ(counter->at.size(), before);
  item->TurnToggle();
  EXPECT_EQ(counter->at.size(), before + 1) << "the next toggle switches it on again";
}

}  // namespace
}  // namespace game
