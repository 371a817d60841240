#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
class Ear : public Component {
 public:
  Ear() { receivesTransformChanges_ = true; }
  void OnTransformChanged(uint32_t) override { ++calls; }
  int calls = 0;
};
// Spared the poses the physics step writes back, as the physics components are.
class DeafToPhysics : public Ear {
 public:
  DeafToPhysics() { ignoredTransformChanges_ = kPoseFromPhysics; }
};

void WriteBackPose(GameObject* go, float x) {
  go->transform()->SetLocalPositionAndRotation({x, 0, 0}, Quaternion::identity(), kPoseFromPhysics);
}

struct Case {
  std::string name;
  // Builds listeners below `top`, most of them deaf to the write-back; returns the one
  // that should hear it, or null when none should.
  std::function<Ear*(GameObject* top)> build;
};
}  // namespace

// A write-back from the physics step skips the branches where every listener is deaf to
// it. The listeners that hear it are counted apart from the others, through every way a
// hierarchy changes: a count gone wrong either silences a listener that hears, or calls
// one after it has gone.
TEST(PoseListeners, TheWriteBackReachesExactlyTheListenersThatHearIt) {
  const Case cases[] = {
      {"a hearing leaf below deaf ones",
       [](GameObject* top) {
         top->AddComponent<DeafToPhysics>();
         GameObject* mid = GameObject::Create("mid", top->transform());
         mid->AddComponent<DeafToPhysics>();
         GameObject::Create("deaf sibling", mid->transform())->AddComponent<DeafToPhysics>();
         return GameObject::Create("leaf", mid->transform())->AddComponent<Ear>();
       }},
      {"a hearing branch moved under it",
       [](GameObject* top) {
         top->AddComponent<DeafToPhysics>();
         GameObject* mid = GameObject::Create("mid");
         Ear* ear = GameObject::Create("leaf", mid->transform())->AddComponent<Ear>();
         mid->transform()->SetParent(top->transform());
         return ear;
       }},
      {"the hearing listener moved away, deaf ones left",
       [](GameObject* top) -> Ear* {
         GameObject* mid = GameObject::Create("mid", top->transform());
         mid->AddComponent<DeafToPhysics>();
         GameObject* leaf = GameObject::Create("leaf", mid->transform());
         leaf->AddComponent<Ear>();
         leaf->transform()->SetParent(nullptr);
         return nullptr;
       }},
      {"the hearing listener destroyed, a deaf one added in its place",
       [](GameObject* top) -> Ear* {
         GameObject* leaf = GameObject::Create("leaf", top->transform());
         Object::DestroyImmediate(leaf->AddComponent<Ear>());
         leaf->AddComponent<DeafToPhysics>();
         return nullptr;
       }},
      {"a hearing listener added to an object with a deaf one",
       [](GameObject* top) {
         GameObject* leaf = GameObject::Create("leaf", top->transform());
         leaf->AddComponent<DeafToPhysics>();
         return leaf->AddComponent<Ear>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    GameObject* top = GameObject::Create("top");
    Ear* hearing = c.build(top);
    std::vector<Ear*> all = top->GetComponentsInChildren<Ear>(true);
    for (Ear* e : all) e->calls = 0;

    WriteBackPose(top, 1);
    for (Ear* e : all) EXPECT_EQ(e->calls, e == hearing ? 1 : 0) << e->gameObject()->name;

    // Any other change still reaches every listener below.
    top->transform()->SetPosition({2, 0, 0});
    for (Ear* e : all) EXPECT_EQ(e->calls, e == hearing ? 2 : 1) << e->gameObject()->name;
  }
}
