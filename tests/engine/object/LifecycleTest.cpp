/*
 * Drives the object runtime through a test engine and checks what game code can observe: callback
 * order, destruction, cloning, scene loads, lookups and bound events. Small components log their
 * callbacks into one shared list, and the tests compare that list with the expected sequence,
 * clearing it where earlier calls would get in the way. Some effects are checked straight after a
 * call, others after the engine has stepped, so the place of each step matters as much as the
 * values. The cloning tests build a small tree, instantiate it, then compare pointers in the copy
 * with those in the original.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
// Entries read "label.Callback" in the order the calls came. The list outlives each test, so the
// fixture has to empty it.
std::vector<std::string> gCalls;

// The label is read when a callback runs, so one that comes before the label is set is logged
// under "r". Cloning carries the label over, which is how a copy logs under its template's name.
class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void Awake() override { gCalls.push_back(label + ".Awake"); }
  void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
  void Start() override { gCalls.push_back(label + ".Start"); }
  void Update() override { gCalls.push_back(label + ".Update"); }
  void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
};

// Recorder sets no execution order, and the -10 here is expected to put this Update ahead of it.
class Ordered : public Behaviour {
 public:
  static void Reflect(ComponentType& t) { t.executionOrder = -10; }
  void Update() override { gCalls.push_back("early.Update"); }
};

// The engine is a member, so it is built before the constructor body clears the log. Each test
// therefore starts with a fresh engine and an empty list.
struct LifecycleTest : ::testing::Test {
  TestEngine engine;
  LifecycleTest() { gCalls.clear(); }
};
}  // namespace

// Awake and OnEnable run inside Instantiate, object by object with the parent first. Start waits
// for the next frame, where every Start comes before the first Update.
TEST_F(LifecycleTest, TemplateInstantiatedActiveRunsAwakeEnableThenStartBeforeUpdate) {
  Templates::Register("thing", [](GameObject& root) {
    root.AddComponent<Recorder>()->label = "parent";
    GameObject* child = GameObject::Create("child", root.transform());
    child->AddComponent<Recorder>()->label = "child";
  });
  GameObject* t = Templates::Get("thing");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(gCalls.empty()) << "templates never receive callbacks";
  EXPECT_FALSE(t->activeInHierarchy());

  GameObject* copy = Instantiate(t, Vec3{1, 2, 0}, Quaternion::identity());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_EQ(copy->name, "thing(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
  // Dropping the wake-up calls lets the next comparison cover the stepped frame alone.
  gCalls.clear();
  engine.StepFrame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"parent.Start", "child.Start", "parent.Update", "child.Update"}));
}

TEST_F(LifecycleTest, InactiveTemplateGivesInactiveCopyThatWakesOnActivation) {
  Templates::Register("sleeper", [](GameObject& root) {
    root.AddComponent<Recorder>();
    root.SetActive(false);
  });
  GameObject* copy = Instantiate(Templates::Get("sleeper"), Vec3{}, Quaternion::identity());
  EXPECT_FALSE(copy->activeSelf());
  // Two frames are stepped so that a Start or Update reaching an inactive copy would show up in
  // the log.
  engine.StepFrames(2);
  EXPECT_TRUE(gCalls.empty());
  copy->SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  engine.StepFrame();
  // The log was not cleared after activation, so the expected list is cumulative: the two wake-up
  // calls, then what the one frame added.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
  copy->SetActive(false);
  EXPECT_EQ(gCalls.back(), "r.OnDisable");
}

TEST_F(LifecycleTest, ExecutionOrderBeatsCreationOrder) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Added second on purpose: by creation order alone, "r.Update" would come first.
  go->AddComponent<Ordered>();
  engine.StepFrame();
  ASSERT_GE(gCalls.size(), 2u);
  // Positions are compared instead of the whole list, because the Recorder's other callbacks are
  // logged too.
  auto early = std::find(gCalls.begin(), gCalls.end(), "early.Update");
  auto late = std::find(gCalls.begin(), gCalls.end(), "r.Update");
  EXPECT_LT(early, late);
}

// A component's ref dies together with its object's, although only the object was passed to
// Destroy.
TEST_F(LifecycleTest, DeferredDestroyNullsRefsAtFrameEndImmediateAtOnce) {
  GameObject* a = GameObject::Create("a");
  auto* rec = a->AddComponent<Recorder>();
  Ref<GameObject> refA = a;
  Ref<Recorder> refRec = rec;
  Object::Destroy(a);
  EXPECT_TRUE(refA) << "still there until the frame ends";
  EXPECT_TRUE(refRec);
  engine.StepFrame();
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refRec);
  EXPECT_EQ(refA, nullptr);
  EXPECT_EQ(gCalls.back(), "r.OnDestroy");

  GameObject* b = GameObject::Create("b");
  Ref<GameObject> refB = b;
  Object::DestroyImmediate(b);
  // No frame is stepped in between, so the ref has to be empty as soon as DestroyImmediate
  // returns.
  EXPECT_FALSE(refB);
}

// Game time runs to 0.4 of the 0.5 seconds, stands still for one second at scale 0, then reaches
// 0.6, past the due time. Were real time counted, the object would be gone during the pause.
TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  GameObject* a = GameObject::Create("a");
  Ref<GameObject> ref = a;
  Object::Destroy(a, 0.5f);
  engine.StepSeconds(0.4);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(0);
  engine.StepSeconds(1.0);
  EXPECT_TRUE(ref) << "a paused game holds delayed destroys";
  // The scale has to go back to 1 before stepping on, or the remaining 0.1 seconds would never
  // elapse.
  Time::SetTimeScale(1);
  engine.StepSeconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenWithCallbacks) {
  GameObject* p = GameObject::Create("p");
  p->AddComponent<Recorder>()->label = "p";
  GameObject* c = GameObject::Create("c", p->transform());
  c->AddComponent<Recorder>()->label = "c";
  Ref<GameObject> refC = c;
  gCalls.clear();
  Object::DestroyImmediate(p);
  EXPECT_FALSE(refC);
  // Disabling runs from the parent down, and destruction from the child up, so a parent's
  // OnDestroy comes after its children's.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

namespace {
// Declares no copy constructor, so its refs are copied member by member. They cover a transform,
// an object and a list held through a base type.
class Linker : public Behaviour {
 public:
  Ref<Transform> inside;
  Ref<GameObject> outside;
  std::vector<Ref<Behaviour>> list;
};
}  // namespace

TEST_F(LifecycleTest, CloneRemapsInternalRefsAndKeepsExternalOnes) {
  GameObject* external = GameObject::Create("external");
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  auto* childRec = child->AddComponent<Recorder>();
  auto* link = root->AddComponent<Linker>();
  link->inside = child->transform();
  link->outside = external;
  // One entry points to a component on the child and the other to the linker itself, so remapping
  // has to work within the same component as well as across objects.
  link->list = {childRec, link};

  GameObject* copy = Instantiate(root);
  auto* copyLink = copy->GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  Transform* copyChild = copy->transform()->GetChild(0);
  EXPECT_EQ(copyLink->inside.get(), copyChild);
  // The external object is not under the cloned root, so it has no counterpart in the copy and the
  // ref keeps its target.
  EXPECT_EQ(copyLink->outside.get(), external);
  ASSERT_EQ(copyLink->list.size(), 2u);
  EXPECT_EQ(copyLink->list[0].get(), copyChild->gameObject()->GetComponent<Recorder>());
  EXPECT_EQ(copyLink->list[1].get(), copyLink);
  EXPECT_EQ(link->inside.get(), child->transform()) << "the original is untouched";
}

namespace {
// Read by Awake, so it must be set before the component wakes. The test points it at the
// original's child, a target that would be remapped had it been copied from the original.
Transform* gPickedInAwake = nullptr;
// Copies its references in the body of its copy constructor, by assignment, into a list it
// already holds, and through a wider type; and picks one more reference as it wakes.
class AssigningLinker : public Behaviour {
 public:
  Ref<Transform> inside;
  Ref<GameObject> outside;
  // Starts with two empty refs so that the copy constructor assigns to existing elements. The
  // source list must hold at least two entries, since the loop runs over this list's size.
  std::vector<Ref<Behaviour>> list = std::vector<Ref<Behaviour>>(2);
  Ref<Recorder> recorder;
  Ref<Behaviour> widened;
  Ref<Transform> pickedInAwake;

  AssigningLinker() = default;
  // Fills widened from the other's recorder, turning a Ref<Recorder> into a Ref<Behaviour>. The
  // copy's own recorder and pickedInAwake are not copied and start out empty.
  AssigningLinker(const AssigningLinker& other) : Behaviour(other), widened(other.recorder) {
    inside = other.inside;
    outside = other.outside;
    for (size_t i = 0; i < list.size(); ++i) list[i] = other.list[i];
  }
  void Awake() override { pickedInAwake = gPickedInAwake; }
};
}  // namespace

TEST_F(LifecycleTest, CloneRemapsRefsAssignedInACopyConstructorButNotOnesSetAfterIt) {
  GameObject* external = GameObject::Create("external");
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  auto* childRec = child->AddComponent<Recorder>();
  gPickedInAwake = child->transform();
  auto* link = root->AddComponent<AssigningLinker>();
  link->inside = child->transform();
  link->outside = external;
  link->list = {childRec, link};
  link->recorder = childRec;

  GameObject* copy = Instantiate(root);
  auto* copyLink = copy->GetComponent<AssigningLinker>();
  ASSERT_NE(copyLink, nullptr);
  Transform* copyChild = copy->transform()->GetChild(0);
  auto* copyRec = copyChild->gameObject()->GetComponent<Recorder>();
  EXPECT_EQ(copyLink->inside.get(), copyChild);
  EXPECT_EQ(copyLink->outside.get(), external);
  EXPECT_EQ(copyLink->list[0].get(), copyRec);
  EXPECT_EQ(copyLink->list[1].get(), copyLink);
  // The original's widened was never set, so this value can only have come from its recorder,
  // remapped on the way.
  EXPECT_EQ(copyLink->widened.get(), copyRec);
  EXPECT_EQ(copyLink->pickedInAwake.get(), child->transform()) << "set as the copy woke, after copying";
  EXPECT_EQ(link->inside.get(), child->transform()) << "the original is untouched";
  EXPECT_EQ(link->list[0].get(), childRec);
}

namespace {
class Named {
 public:
  virtual ~Named() = default;
  virtual std::string Label() const = 0;
};
// The interface comes second, so a Ref<Named> points inside the component, not at its start.
class NamedRecorder : public Recorder, public Named {
 public:
  std::string Label() const override { return label; }
};
// Holds the ref by interface type, so remapping has to find the component that contains the
// address and keep the offset within it.
class NamedLinker : public Behaviour {
 public:
  Ref<Named> named;
};
}  // namespace

TEST_F(LifecycleTest, CloneRemapsARefHeldThroughAnInterface) {
  GameObject* root = GameObject::Create("root");
  auto* named = root->AddComponent<NamedRecorder>();
  named->label = "original";
  root->AddComponent<NamedLinker>()->named = named;

  GameObject* copy = Instantiate(root);
  auto* copyNamed = copy->GetComponent<NamedRecorder>();
  // The clone starts with the label "original". Renaming it lets the Label call below tell which
  // object the ref reaches.
  copyNamed->label = "copy";
  Named* seen = copy->GetComponent<NamedLinker>()->named.get();
  EXPECT_EQ(seen, static_cast<Named*>(copyNamed));
  EXPECT_EQ(seen->Label(), "copy");
}

// Called outside a frame, LoadScene takes effect before it returns, so each result is checked
// without stepping.
TEST_F(LifecycleTest, ScenesLoadByNameAndIndexKeepPersistentObjects) {
  int built = 0;
  Scene seen;
  SceneManager::Register("First", [&] {
    ++built;
    GameObject::Create("in-first");
  });
  SceneManager::Register("Second", [&] { GameObject::Create("in-second"); });
  // The handler captures a local by reference, so it is removed by this id before the test
  // returns.
  auto id = SceneManager::sceneLoaded().Add([&](Scene s) { seen = s; });
  int hookRuns = 0;
  SceneManager::AddLoadTimeHook([&] { ++hookRuns; });

  ASSERT_TRUE(SceneManager::LoadScene("First"));
  EXPECT_EQ(hookRuns, 1);
  EXPECT_EQ(seen.name, "First");
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  EXPECT_NE(GameObject::Find("in-first"), nullptr);

  // Build indices follow registration order: "Second" was registered right after "First", so the
  // active index plus one selects it.
  ASSERT_TRUE(SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex + 1));
  // The hook ran during the first load and is not run again by this one.
  EXPECT_EQ(hookRuns, 1);
  EXPECT_EQ(seen.name, "Second");
  EXPECT_EQ(GameObject::Find("in-first"), nullptr);
  EXPECT_NE(GameObject::Find("in-second"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);

  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
  // A failed load returns false, logs an error with the requested name and leaves the current
  // scene active.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  SceneManager::sceneLoaded().Remove(id);
}

TEST_F(LifecycleTest, LoadInsideFrameWaitsForFrameEnd) {
  SceneManager::Register("A", [] { GameObject::Create("a-object"); });
  SceneManager::Register("B", [] {});
  SceneManager::LoadScene("A");
  struct Loader : Behaviour {
    bool seenAfterCall = false;
    void Update() override {
      SceneManager::LoadScene("B");
      seenAfterCall = GameObject::Find("a-object") != nullptr;
    }
  };
  // Created after "A" has loaded, so the loader belongs to that scene and goes with it when "B"
  // replaces it at the end of the frame.
  auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
  Ref<Loader> ref = loader;
  engine.StepFrame();
  EXPECT_FALSE(ref) << "the loader belonged to the old scene";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
}

TEST_F(LifecycleTest, FindsIncludeInactiveOnlyWhenAsked) {
  GameObject* a = GameObject::Create("hidden");
  a->tag = "Fire";
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(GameObject::FindIncludingInactive("hidden"), a);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Fire").empty());
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p->transform());
  c->AddComponent<Recorder>();
  c->SetActive(false);
  EXPECT_EQ(p->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(p->GetComponentInChildren<Recorder>(true), nullptr);
  // The search begins at the object itself, so it returns c's own transform and not its parent's.
  // The flag is needed because c is inactive.
  EXPECT_EQ(c->GetComponentInParent<Transform>(true), c->transform());
}

namespace {
class Lamp : public Behaviour {
 public:
  int on = 0;
  // Registers the method under a name, which is what AddPersistent uses to bind a call to it.
  static void Reflect(ComponentType& t) { t.Op("Interact", &Lamp::Interact); }
  void Interact() { ++on; }
};
class Button : public Behaviour {
 public:
  BoundEvent onInteract;
};
}  // namespace

// A persistent call is held as a target and an operation name, so cloning can redirect it to the
// copy's lamp. Listeners added from code are not carried over.
TEST_F(LifecycleTest, BoundEventsFollowTheCloneAndSkipDeadTargets) {
  GameObject* root = GameObject::Create("device");
  auto* lamp = GameObject::Create("lamp", root->transform())->AddComponent<Lamp>();
  auto* button = root->AddComponent<Button>();
  button->onInteract.AddPersistent(lamp, "Interact");
  int codeCalls = 0;
  button->onInteract.AddListener([&] { ++codeCalls; });

  GameObject* copy = Instantiate(root);
  auto* copyButton = copy->GetComponent<Button>();
  auto* copyLamp = copy->GetComponentInChildren<Lamp>();
  copyButton->onInteract.Invoke();
  EXPECT_EQ(copyLamp->on, 1);
  EXPECT_EQ(lamp->on, 0);
  EXPECT_EQ(codeCalls, 0) << "code listeners stay with the original";

  button->onInteract.Invoke();
  EXPECT_EQ(lamp->on, 1);
  EXPECT_EQ(codeCalls, 1);
  // The event still holds a call to this lamp. The next Invoke has to pass over it and still reach
  // the code listener, taking codeCalls from 1 to 2.
  Object::DestroyImmediate(lamp->gameObject());
  button->onInteract.Invoke();
  EXPECT_EQ(codeCalls, 2);
  // The lamp left is the one in the copy.
  EXPECT_EQ(FindObjectsOfType<Lamp>().size(), 1u);
}

namespace {
class Picture : public Object {};
class Frame : public Behaviour {
 public:
  std::shared_ptr<Picture> shown;
  static void Reflect(ComponentType& t) { t.Op("Show", &Frame::Show); }
  // Takes a Picture pointer although the event passes an Object pointer, so the argument is
  // converted on its way through the operation.
  void Show(std::shared_ptr<Picture> picture) { shown = std::move(picture); }
};
}  // namespace

// An event that hands over an asset gives it to calls bound without an argument of their
// own, in the template's copies too; a call bound with one keeps it.
TEST_F(LifecycleTest, AnEventHandsItsArgumentToCallsBoundWithoutOne) {
  GameObject* root = GameObject::Create("gallery");
  auto* open = GameObject::Create("open", root->transform())->AddComponent<Frame>();
  auto* fixed = GameObject::Create("fixed", root->transform())->AddComponent<Frame>();
  auto* button = root->AddComponent<Button>();
  auto poster = std::make_shared<Picture>();
  button->onInteract.AddPersistent(open, "Show");
  // The poster is stored with the call, so it is used whatever Invoke hands over, and the clone's
  // call keeps the same shared asset.
  button->onInteract.AddPersistent(fixed, "Show", std::shared_ptr<Object>(poster));

  GameObject* copy = Instantiate(root);
  auto painting = std::make_shared<Picture>();
  copy->GetComponent<Button>()->onInteract.Invoke(std::shared_ptr<Object>(painting));
  EXPECT_EQ(copy->transform()->Find("open")->GetComponent<Frame>()->shown, painting);
  EXPECT_EQ(copy->transform()->Find("fixed")->GetComponent<Frame>()->shown, poster);
  EXPECT_EQ(open->shown, nullptr) << "the template's own frame is untouched";

  // The earlier Invoke went to the copy, so this is the first time the original's event fires. It
  // shows the poster in the fixed frame and leaves the open one empty.
  button->onInteract.Invoke();
  EXPECT_EQ(open->shown, nullptr) << "nothing handed over";
  EXPECT_EQ(fixed->shown, poster);
}
