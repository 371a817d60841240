/*
 * Checks how the single GlobalVars instance is claimed: the first live component holds it, a later
 * one does not displace it, and a destroyed holder reads as null.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/GlobalVars.h"

using namespace engine;

namespace game {
namespace {

TEST(GlobalVars, TheFirstLiveHolderKeepsThePlace) {
  TestEngine engine;
  EXPECT_EQ(GlobalVars::Instance(), nullptr);
  auto* first = GameObject::Create("First")->AddComponent<GlobalVars>();
  EXPECT_FLOAT_EQ(first->groundLevel, -4);
  EXPECT_FLOAT_EQ(first->electricSafeVoltage, 100);
  auto* secondObject = GameObject::Create("Second");
  auto* second = secondObject->AddComponent<GlobalVars>();
  EXPECT_EQ(GlobalVars::Instance(), first);

  Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(GlobalVars::Instance(), nullptr) << "a destroyed holder counts as absent";
  // The second component was refused when it was added, and destroying the first does not pass the
  // place on. Switching its object off and on makes it try again.
  secondObject->SetActive(false);
  secondObject->SetActive(true);
  EXPECT_EQ(GlobalVars::Instance(), second) << "taken on the next enable";
}

}  // namespace
}  // namespace game
