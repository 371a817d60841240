/*
 * Checks that a change to a transform reaches the listeners and changed flags below it, and
 * nothing outside that branch. Ear records what it is told, and the tests build small hierarchies,
 * zero the record, move an ancestor and compare. Zeroing comes after the building because
 * parenting may notify too. The table of cases reaches the same end state, an Ear below `top`, by
 * different routes, since the bookkeeping that lets silent branches be skipped has to survive each
 * of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
// Hears the changes of its own transform and of every ancestor's.
class Ear : public Component {
 public:
  // Opts in to OnTransformChanged; a component that leaves this unset is not counted as a
  // listener.
  Ear() { receivesTransformChanges_ = true; }
  void OnTransformChanged(uint32_t changes) override {
    // Gathers the bits of several notifications, so one check can cover a run of moves while calls
    // tells how many there were.
    heard |= changes;
    ++calls;
  }
  uint32_t heard = 0;
  int calls = 0;
};

// One way of arriving at a listener below `top`; the name is traced so that a failure tells which.
struct Case {
  std::string name;
  // Builds a hierarchy with an Ear somewhere below `top` and returns that Ear.
  std::function<Ear*(GameObject* top)> build;
};
}  // namespace

// However the hierarchy came to be, a listener below a moved object hears the move: a
// notification only skips branches where nothing listens, so a branch counted wrong would
// fall silent here.
TEST(TransformListeners, AListenerBelowHearsTheMoveOfAnyAncestor) {
  const Case cases[] = {
      {"created under its parent",
       [](GameObject* top) {
         GameObject* mid = GameObject::Create("mid", top->transform());
         return GameObject::Create("leaf", mid->transform())->AddComponent<Ear>();
       }},
      {"added after the parenting",
       [](GameObject* top) {
         GameObject* mid = GameObject::Create("mid", top->transform());
         GameObject* leaf = GameObject::Create("leaf", mid->transform());
         GameObject::Create("quiet sibling", mid->transform());
         // The parents are already linked when the listener appears, so its presence has to be
         // passed up through mid to top.
         return leaf->AddComponent<Ear>();
       }},
      {"a listening branch moved under it",
       [](GameObject* top) {
         GameObject* mid = GameObject::Create("mid");
         Ear* ear = GameObject::Create("leaf", mid->transform())->AddComponent<Ear>();
         // Here the listener comes first, and the whole branch must bring its listener along when
         // it is attached.
         mid->transform()->SetParent(top->transform());
         return ear;
       }},
      {"moved away from another parent first",
       [](GameObject* top) {
         GameObject* other = GameObject::Create("other");
         GameObject* mid = GameObject::Create("mid", other->transform());
         Ear* ear = GameObject::Create("leaf", mid->transform())->AddComponent<Ear>();
         // Detaching first takes the branch out of other's count; attaching it next must add it to
         // top's, neither losing it nor counting it twice.
         mid->transform()->SetParent(nullptr);
         mid->transform()->SetParent(top->transform());
         return ear;
       }},
      {"a destroyed listening sibling",
       [](GameObject* top) {
         GameObject* gone = GameObject::Create("gone", top->transform());
         gone->AddComponent<Ear>();
         Object::DestroyImmediate(gone);
         GameObject* stays = GameObject::Create("stays", top->transform());
         GameObject* spare = GameObject::Create("spare", stays->transform());
         // Destroys only the component, while the object spare lives on. Together with the
         // destroyed object above this takes listeners away in two ways, and taking off too many
         // would leave the last Ear unheard.
         Object::DestroyImmediate(spare->AddComponent<Ear>());
         return stays->AddComponent<Ear>();
       }},
      {"instantiated under it",
       [](GameObject* top) {
         GameObject* original = GameObject::Create("original");
         GameObject::Create("leaf", original->transform())->AddComponent<Ear>();
         // The copy's listener is never added by hand, so instantiating has to count it. The
         // original goes afterwards, and the Ear returned is found through the copy.
         GameObject* copy = Instantiate(original, top->transform(), false);
         Object::DestroyImmediate(original);
         return copy->transform()->Find("leaf")->gameObject()->GetComponent<Ear>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    GameObject* top = GameObject::Create("top");
    Ear* ear = c.build(top);
    ASSERT_NE(ear, nullptr);
    ear->heard = 0;
    ear->calls = 0;
    top->transform()->SetPosition({3, 0, 0});
    top->transform()->SetEulerAngles({0, 0, 30});
    // Two setters give two notifications, one apiece, and between them exactly the position and
    // rotation bits, with no others set.
    EXPECT_EQ(ear->calls, 2);
    EXPECT_EQ(ear->heard, kPositionChanged | kRotationChanged);
  }
}

TEST(TransformListeners, AListenerRemovedOrMovedAwayHearsNoMore) {
  TestEngine engine;
  GameObject* top = GameObject::Create("top");
  GameObject* leaf = GameObject::Create("leaf", top->transform());
  Ear* ear = leaf->AddComponent<Ear>();
  leaf->transform()->SetParent(nullptr);
  // Cleared after the detaching, which may itself have notified the listener; only top's move is
  // under test.
  ear->calls = 0;
  top->transform()->SetPosition({1, 0, 0});
  EXPECT_EQ(ear->calls, 0);

  leaf->transform()->SetParent(top->transform());
  // The second listener joins before the first is destroyed, so the object goes from two listeners
  // to one. Removing the first must not mark the object as silent. After the destroy, ear must not
  // be used again.
  Ear* second = leaf->AddComponent<Ear>();
  Object::DestroyImmediate(ear);
  second->calls = 0;
  top->transform()->SetPosition({2, 0, 0});
  EXPECT_EQ(second->calls, 1);
}

TEST(TransformListeners, ADescendantOfAMovedObjectHasChangedUntilCleared) {
  TestEngine engine;
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", top->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  GameObject* aside = GameObject::Create("aside");
  // Starts all four from a known state, as creating and parenting may already have marked them.
  for (GameObject* go : {top, mid, leaf, aside}) go->transform()->ClearChanged();
  EXPECT_FALSE(leaf->transform()->hasChanged());

  // The mark spreads downwards only: mid and its child leaf get it, while the parent top and the
  // unrelated aside do not.
  mid->transform()->SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(leaf->transform()->hasChanged());
  EXPECT_TRUE(mid->transform()->hasChanged());
  EXPECT_FALSE(top->transform()->hasChanged());
  EXPECT_FALSE(aside->transform()->hasChanged());

  leaf->transform()->ClearChanged();
  EXPECT_FALSE(leaf->transform()->hasChanged());
  EXPECT_TRUE(mid->transform()->hasChanged());
  // Two levels up and a scale rather than a move: leaf, cleared just before, is marked again.
  top->transform()->SetLocalScale({2, 2, 1});
  EXPECT_TRUE(leaf->transform()->hasChanged());
}

// Sends one pose tagged as coming from physics and one untagged, to two sibling listeners of which
// one ignores the tag.
TEST(TransformListeners, AListenerIsSparedOnlyTheChangesItIgnores) {
  class DeafToPhysics : public Ear {
   public:
    DeafToPhysics() { ignoredTransformChanges_ = kPoseFromPhysics; }
  };
  TestEngine engine;
  GameObject* top = GameObject::Create("top");
  Ear* hearsAll = GameObject::Create("a", top->transform())->AddComponent<Ear>();
  Ear* deaf = GameObject::Create("b", top->transform())->AddComponent<DeafToPhysics>();
  top->transform()->SetLocalPositionAndRotation({1, 0, 0}, Quaternion::identity(), kPoseFromPhysics);
  // Position and rotation set together make a single call, which carries the tag along with it.
  EXPECT_EQ(hearsAll->calls, 1);
  EXPECT_TRUE(hearsAll->heard & kPoseFromPhysics);
  EXPECT_EQ(deaf->calls, 0);
  top->transform()->SetPositionAndRotation({2, 0, 0}, Quaternion::identity());
  EXPECT_EQ(deaf->calls, 1);
  // An exact match: had the ignored notification got through earlier, its tag would still be in
  // heard.
  EXPECT_EQ(deaf->heard, kPositionChanged | kRotationChanged);
}
