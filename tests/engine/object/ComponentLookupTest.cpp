#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
struct IFirst {
  virtual ~IFirst() = default;
  int first = 1;
};
struct ISecond {
  virtual ~ISecond() = default;
  int second = 2;
};
// The interfaces sit at offsets of their own inside the object, so a lookup that
// remembered a wrong adjustment would hand out a pointer into the wrong part.
class Both : public Component, public IFirst, public ISecond {};
class OnlySecond : public Behaviour, public ISecond {};
class Neither : public Component {};
}  // namespace

TEST(ComponentLookup, InterfacesAreFoundOnEveryObjectOfAType) {
  TestEngine engine;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Neither>();
    auto* both = go->AddComponent<Both>();
    auto* only = go->AddComponent<OnlySecond>();
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(go->GetComponent<IFirst>(), static_cast<IFirst*>(both));
      EXPECT_EQ(go->GetComponent<ISecond>(), static_cast<ISecond*>(both));
      EXPECT_EQ(go->GetComponent<ISecond>()->second, 2);
      EXPECT_EQ(go->GetComponent<Behaviour>(), static_cast<Behaviour*>(only));
      auto seconds = go->GetComponents<ISecond>();
      ASSERT_EQ(seconds.size(), 2u);
      EXPECT_EQ(seconds[1], static_cast<ISecond*>(only));
    }
    GameObject* plain = GameObject::Create("plain");
    plain->AddComponent<Neither>();
    EXPECT_EQ(plain->GetComponent<IFirst>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Both>(), nullptr);
  }
}
