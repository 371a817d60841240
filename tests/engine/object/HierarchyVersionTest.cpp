#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
class Marker : public Component {};

// top > mid > leaf, plus a spare root and a second child of mid to move things between.
struct Tree {
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", top->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  GameObject* sibling = GameObject::Create("sibling", mid->transform());
  GameObject* spare = GameObject::Create("spare");
};

struct Case {
  std::string name;
  std::function<void(Tree&)> change;
  bool reshapes;  // whether the top's version must move
};
}  // namespace

// What caches the shape of a subtree trusts the version of its root: every change of shape
// anywhere below must move it, and moves of position, rotation or scale must not.
TEST(HierarchyVersion, EveryChangeOfShapeBelowMovesTheRootsVersion) {
  TestEngine engine;
  const Case cases[] = {
      {"a child created below", [](Tree& t) { GameObject::Create("new", t.leaf->transform()); }, true},
      {"a child moved out", [](Tree& t) { t.leaf->transform()->SetParent(t.spare->transform()); }, true},
      {"a child moved in", [](Tree& t) { t.spare->transform()->SetParent(t.leaf->transform()); }, true},
      {"children reordered", [](Tree& t) { t.sibling->transform()->SetAsFirstSibling(); }, true},
      {"a leaf deactivated", [](Tree& t) { t.leaf->SetActive(false); }, true},
      {"a component added", [](Tree& t) { t.leaf->AddComponent<Marker>(); }, true},
      {"a component removed",
       [](Tree& t) { Object::DestroyImmediate(t.leaf->AddComponent<Marker>()); }, true},
      {"a leaf destroyed", [](Tree& t) { Object::DestroyImmediate(t.leaf); }, true},
      {"a copy placed below", [](Tree& t) { Instantiate(t.spare, t.mid->transform()); }, true},
      {"a leaf moved", [](Tree& t) { t.leaf->transform()->SetLocalPosition({3, 4, 0}); }, false},
      {"a leaf turned and scaled",
       [](Tree& t) {
         t.leaf->transform()->SetLocalEulerAngles({0, 0, 30});
         t.leaf->transform()->SetLocalScale({2, 2, 1});
       },
       false},
      {"an active leaf activated", [](Tree& t) { t.leaf->SetActive(true); }, false},
      {"a separate root reshaped", [](Tree& t) { GameObject::Create("elsewhere", t.spare->transform()); }, false},
  };
  for (const Case& c : cases) {
    Tree t;
    uint64_t before = t.top->transform()->hierarchyVersion();
    c.change(t);
    EXPECT_EQ(t.top->transform()->hierarchyVersion() != before, c.reshapes) << c.name;
  }
}

// A deactivated parent's children leave the hierarchy too, so each of them is marked, and
// a cache kept for a subtree inside sees its own root move.
TEST(HierarchyVersion, DeactivatingAnAncestorMovesTheVersionOfEverySubtreeBelow) {
  TestEngine engine;
  Tree t;
  uint64_t leaf = t.leaf->transform()->hierarchyVersion();
  t.top->SetActive(false);
  EXPECT_NE(t.leaf->transform()->hierarchyVersion(), leaf);
  leaf = t.leaf->transform()->hierarchyVersion();
  t.top->SetActive(true);
  EXPECT_NE(t.leaf->transform()->hierarchyVersion(), leaf);
}
