/*
 * Takes PhysicalBehaviour from creation through collisions, pushes, layers and loading to
 * destruction, and checks what it adds to and removes from the managers around it. Some of that
 * state is static and shared between objects: the lists in SelectingManager, the open flag of
 * ContextMenu, the dragged object of DragTool and the pause flag of TimeManager. Tests usually act
 * on the component and then step the engine, because start work, deferred disabling and
 * destruction take effect as frames run.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/FireDamage.h"
#include "game/core/MassiveSoundFix.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/TimeManager.h"
#include "game/living/LivingBehaviour.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextButton.h"
#include "game/tools/ContextMenu.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/tools/DragTool.h"
#include "game/tools/Pin.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/WireBehaviour.h"

using namespace engine;
using game::testing::SandboxFixture;

namespace game {
namespace {

class PhysicalBehaviourTest : public SandboxFixture {
 protected:
  // The pause flag is static, so a test that ended paused would pass the pause on to the next one.
  void TearDown() override { TimeManager::isPaused = false; }

  // A prop floating in empty space, far above the floor.
  PhysicalBehaviour* FloatingProp(const std::string& name = "Prop") {
    PhysicalBehaviour* p = SpawnProp({0, 100}, MaterialType::Metal, {1, 1}, name);
    // Without gravity the velocity comes only from what a test does, so exact speeds can be
    // checked.
    p->rb->SetGravityScale(0);
    return p;
  }
};

TEST_F(PhysicalBehaviourTest, CreationCachesCompanionsAndRegisters) {
  auto* go = GameObject::Create("Part");
  auto* holder = GameObject::Create("Holder");
  go->transform()->SetParent(holder->transform());
  go->SetLayer(3);
  auto* body = go->AddComponent<Rigidbody2D>();
  body->SetDrag(0.25f);
  body->SetGravityScale(2);
  auto* fire = go->AddComponent<FireDamage>();
  go->AddComponent<LivingBehaviour>();
  // This comes last because creation reads the parent, layer, drag, gravity and companions already
  // on the object; whatever is set later would be missed.
  auto* p = go->AddComponent<PhysicalBehaviour>();

  EXPECT_EQ(p->rb.get(), body);
  EXPECT_EQ(p->tr.get(), go->transform());
  // FireDamage was added first and could not have found this component, so the link is made from
  // the PhysicalBehaviour side.
  EXPECT_EQ(fire->physicalBehaviour.get(), p);
  EXPECT_NE(p->living.get(), nullptr);
  EXPECT_EQ(p->destruction.get(), nullptr) << "absent companions stay unset";
  EXPECT_EQ(p->parent.get(), holder->transform());
  EXPECT_EQ(p->startPhysicLayer, 3);
  EXPECT_FLOAT_EQ(p->startDrag, 0.25f);
  EXPECT_FLOAT_EQ(p->startGravityScale, 2);
  ASSERT_NE(p->audioSource.get(), nullptr);
  EXPECT_FLOAT_EQ(p->audioSource->spatialBlend(), 1);
  EXPECT_FLOAT_EQ(p->audioSource->minDistance(), 5);
  EXPECT_FLOAT_EQ(p->audioSource->dopplerLevel, 0);
  ASSERT_EQ(SelectingManager::units.size(), 1u);
  EXPECT_EQ(SelectingManager::units[0].get(), p);

  EXPECT_EQ(p->audioSource->outputAudioMixerGroup, nullptr) << "the mixer group comes at start";
  StepFrames(1);
  EXPECT_EQ(p->audioSource->outputAudioMixerGroup, AudioEngine::mixer().effects());
}

TEST_F(PhysicalBehaviourTest, TemplateSwitchesApplyAtCreation) {
  Templates::Register("debris", [](GameObject& root) {
    root.AddComponent<Rigidbody2D>();
    auto* p = root.AddComponent<PhysicalBehaviour>();
    p->isDebris = true;
    p->clearParentOnSpawn = true;
    p->isSelectable = false;
    p->pushDivide = 0;
  });
  auto* holder = GameObject::Create("Holder");
  // With the holder at x = 5, world x = 1 is local x = -4. Unparenting that kept local coordinates
  // would leave the object at -4.
  holder->transform()->SetPosition({5, 0, 0});
  // The capture must exist before Instantiate, because the warning about the zero divisor is
  // logged during creation.
  LogCapture log;
  GameObject* go = Instantiate(Templates::Get("debris"), Vec3{1, 2, 0}, Quaternion::identity(), holder->transform());
  auto* p = go->GetComponent<PhysicalBehaviour>();

  EXPECT_EQ(go->transform()->parent(), nullptr);
  EXPECT_EQ(p->parent.get(), nullptr);
  EXPECT_NEAR(go->transform()->position().x, 1, 1e-5f) << "unparenting keeps the world position";
  EXPECT_TRUE(SelectingManager::units.empty());
  ASSERT_EQ(actionManager->createdDebris.size(), 1u);
  EXPECT_EQ(actionManager->allObjects.back().get(), go);
  // The zero from the template is raised to 1 on the copy.
  EXPECT_EQ(p->pushDivide, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "pushDivide"));
}

TEST_F(PhysicalBehaviourTest, DoublePressOpensTheMenuForTheObjectPressedLast) {
  auto* menu = GameObject::Create("Context")->AddComponent<ContextMenu>();
  PhysicalBehaviour* a = SpawnProp({-2, 1}, MaterialType::Wood, {1, 1}, "A");
  PhysicalBehaviour* b = SpawnProp({2, 1}, MaterialType::Wood, {1, 1}, "B");
  // The window is real time: a stopped game does not hold it.
  Time::SetTimeScale(0);

  // The menu opens for the object under the pointer.
  auto pointAt = [&](PhysicalBehaviour* p) {
    Vec3 screen = camera->GetComponent<engine::Camera>()->WorldToScreenPoint(p->transform()->position());
    engine::Input::InjectMouseMove({screen.x, screen.y});
  };

  a->ContextClick();
  EXPECT_FALSE(ContextMenu::isContextOpened);
  // The pointer moves before time is stepped, so that the new position is in effect when the press
  // looks for the object under it.
  pointAt(b);
  StepSeconds(0.1);
  b->ContextClick();
  EXPECT_TRUE(ContextMenu::isContextOpened);
  EXPECT_EQ(menu->hitObject.get(), b->gameObject()) << "the counter is shared by all objects";
  pointAt(a);
  StepSeconds(0.1);
  a->ContextClick();
  EXPECT_EQ(menu->hitObject.get(), a->gameObject()) << "the third press still counts above 1";
  EXPECT_EQ(menu->contextClicks, 3);
  // By now 0.1 + 0.1 + 0.04 = 0.24 s have passed since the first press. If each press restarted
  // the window, only 0.04 s of it would be used up and the count would still be 3.
  StepSeconds(0.04);
  EXPECT_EQ(menu->contextClicks, 0) << "back to 0 one window after the first press";
  StepSeconds(0.3);
  // The menu is closed by hand first, so the flag checked below reflects only the single press
  // that follows.
  ContextMenu::instance->HideContextMenu();
  b->ContextClick();
  EXPECT_FALSE(ContextMenu::isContextOpened) << "a lone press opens nothing";
}

TEST_F(PhysicalBehaviourTest, ContinuousDetectionFromTheThresholdForHalfASecond) {
  struct Case {
    float speed;
    bool continuous;
  };
  // The threshold itself counts: 10.0 switches to continuous and 9.99 does not.
  for (Case c : {Case{9.99f, false}, Case{10.0f, true}, Case{12.0f, true}}) {
    PhysicalBehaviour* p = FloatingProp();
    p->velocityThreshold = 10;
    p->rb->SetVelocity({c.speed, 0});
    StepFrames(1);
    EXPECT_EQ(p->isContinuous(), c.continuous) << "speed " << c.speed;
    EXPECT_EQ(p->rb->collisionDetectionMode() == CollisionDetectionMode2D::Continuous, c.continuous);
    // Removed at once, because the next prop is spawned at the same spot.
    Object::DestroyImmediate(p->gameObject());
  }

  PhysicalBehaviour* p = FloatingProp();
  p->velocityThreshold = 10;
  p->rb->SetVelocity({10, 0});
  StepFrames(1);
  // Stopping the body shows that the mode is held by time, not by the current speed: it is still
  // on after 0.45 s and off after 0.55 s.
  p->rb->SetVelocity({0, 0});
  StepSeconds(0.45);
  EXPECT_TRUE(p->isContinuous());
  StepSeconds(0.1);
  EXPECT_FALSE(p->isContinuous());
  EXPECT_EQ(p->rb->collisionDetectionMode(), CollisionDetectionMode2D::Discrete);
}

TEST_F(PhysicalBehaviourTest, CollisionSoundNeedsMoreThanTheSpeedAndWaitsForTheGate) {
  PhysicalBehaviour* p = FloatingProp();
  auto* gate = p->gameObject()->AddComponent<MassiveSoundFix>();
  p->massiveSoundFix = gate;
  // The handler is called directly with a handmade collision in which only the relative velocity
  // is filled in, so no second body is needed.
  auto hit = [&](float speed) {
    Collision2D c;
    c.relativeVelocity = {0, speed};
    p->OnCollisionEnter2D(c);
  };
  hit(60);
  EXPECT_FALSE(gate->isPlaying) << "no clips, no sound";

  // 4800 samples at 48000 per second last 0.1 s, so the gate is still held after 0.05 s and free
  // after 0.15 s.
  p->collisionAudioClips.push_back(AudioClip::FromSamples("knock", std::vector<float>(4800, 0.1f), 1, 48000).value());
  // Here the limit is exclusive, unlike the detection threshold: 50 is silent and 50.5 plays.
  hit(50);
  EXPECT_FALSE(gate->isPlaying) << "exactly the speed plays nothing";
  hit(50.5f);
  EXPECT_TRUE(gate->isPlaying);
  StepSeconds(0.05);
  EXPECT_TRUE(gate->isPlaying);
  StepSeconds(0.1);
  EXPECT_FALSE(gate->isPlaying) << "free again after the clip's 0.1 s";
}

TEST_F(PhysicalBehaviourTest, PushScalesByDivideAndMultiply) {
  struct Case {
    // The force is 10 x multiply / divide: 2 and 3 give 15, which makes a velocity of 0.3. 4 and 1
    // give 2.5, so the division must keep fractions. A divisor of 0 acts as 1.
    int divide, multiply;
    float expectedForce;
  };
  // One 0.02 s step of a 1 kg body: velocity = force x 0.02.
  for (Case c : {Case{1, 1, 10}, Case{2, 3, 15}, Case{4, 1, 2.5f}, Case{0, 1, 10}}) {
    PhysicalBehaviour* p = FloatingProp();
    p->pushDivide = c.divide;
    p->pushMultiply = c.multiply;
    p->Push(10, {1, 0});
    // The step length is given explicitly because the expected velocity assumes exactly one 0.02 s
    // step.
    engine.StepFrame(0.02);
    EXPECT_NEAR(p->rb->velocity().x, c.expectedForce * 0.02f, 1e-4f) << c.divide << " " << c.multiply;
    EXPECT_NEAR(p->rb->velocity().y, 0, 1e-6f);
    Object::DestroyImmediate(p->gameObject());
  }
}

TEST_F(PhysicalBehaviourTest, OwnCollidersAndCollisionLayerLeaveOthersAlone) {
  PhysicalBehaviour* p = FloatingProp();
  auto child = [&](const std::string& name, Transform* under, int layer) {
    auto* go = GameObject::Create(name, under);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider2D>();
    return go;
  };
  GameObject* plate = child("Plate", p->transform(), 0);
  GameObject* trigger = child("Trigger", p->transform(), 5);
  trigger->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  // This one hangs below the plate and is inactive, so the search has to go deeper than direct
  // children and include objects that are switched off.
  GameObject* hidden = child("Hidden", plate->transform(), 0);
  hidden->SetActive(false);
  GameObject* nested = child("Nested", p->transform(), 0);
  // Its own PhysicalBehaviour makes this child the owner of its collider and layer, although it
  // sits under the prop.
  nested->AddComponent<PhysicalBehaviour>();

  // The null entry shows that the list is replaced: appending to it would give 5.
  std::vector<Collider2D*> own{nullptr};
  p->GetOwnColliders(own);
  EXPECT_EQ(own.size(), 4u) << "own, plate, trigger and the inactive one; not the nested object's";

  // Plate, Hidden and Nested all start on layer 0, so it is the nested PhysicalBehaviour, not the
  // layer, that keeps Nested from moving.
  p->SetCollisionLayer(9);
  EXPECT_EQ(p->gameObject()->layer(), 9);
  EXPECT_EQ(p->startPhysicLayer, 9);
  EXPECT_EQ(plate->layer(), 9);
  EXPECT_EQ(hidden->layer(), 9);
  EXPECT_EQ(trigger->layer(), 5) << "a child on another layer keeps it";
  EXPECT_EQ(nested->layer(), 0) << "a nested physical object keeps its layer";
}

TEST_F(PhysicalBehaviourTest, LoadPropertiesGatesHealthOnVersion) {
  struct Case {
    const char* version;
    float maxHealth;
  };
  // The saved health of 40 counts from 0.3.8 on; an older or empty version leaves 100. "3.9" has
  // only two parts and still ranks as newer.
  for (Case c : {Case{"0.3.7", 100}, Case{"0.3.8", 40}, Case{"3.9", 40}, Case{"", 100}}) {
    auto* go = GameObject::Create("Part");
    go->AddComponent<Rigidbody2D>();
    auto* living = go->AddComponent<LivingBehaviour>();
    auto* p = go->AddComponent<PhysicalBehaviour>();
    p->LoadProperties({.mass = 3, .gravity = 0.5f, .health = 40, .enabled = true}, c.version);
    // Mass and gravity are applied whatever the version says; only health depends on it.
    EXPECT_FLOAT_EQ(p->rb->mass(), 3) << c.version;
    EXPECT_FLOAT_EQ(p->rb->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(living->maxHealth, c.maxHealth) << c.version;
    // Current health is set to the maximum, so a loaded part starts at full health.
    EXPECT_FLOAT_EQ(living->health, c.maxHealth);
  }
}

TEST_F(PhysicalBehaviourTest, LoadPropertiesDisablesAtTheEndOfTheFrame) {
  PhysicalBehaviour* p = FloatingProp();
  p->LoadProperties({.mass = 1, .gravity = 1, .health = 1, .enabled = false}, "0.4.0");
  EXPECT_TRUE(p->gameObject()->activeSelf()) << "the rest of this frame still sees it";
  StepFrames(1);
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(PhysicalBehaviourTest, DestroyingTheDraggedObjectEndsTheDragOfTheTimeMode) {
  for (bool paused : {true, false}) {
    auto* tool = GameObject::Create("Drag")->AddComponent<DragTool>();
    tool->dragger = GameObject::Create("Dragger")->transform();
    tool->singleDragger = GameObject::Create("PauseDragger")->transform();
    PhysicalBehaviour* p = FloatingProp();
    int ended = 0;
    p->onDragEnded.AddListener([&] { ++ended; });
    DragTool::draggedObject = p->gameObject();
    tool->isDrag = true;
    TimeManager::isPaused = paused;

    // Object::Destroy is used rather than the component's own Destroy, so the drag has to be ended
    // by the destruction itself.
    Object::Destroy(p->gameObject());
    StepFrames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(DragTool::draggedObject);
    EXPECT_FALSE(tool->isDrag);
    // Only the dragger of the current time mode is removed: singleDragger when paused, dragger
    // when running. The other one has to survive.
    EXPECT_EQ(static_cast<bool>(tool->singleDragger), !paused) << "paused " << paused;
    EXPECT_EQ(static_cast<bool>(tool->dragger), paused) << "paused " << paused;
    // The tool goes at once, so the next round works with a single DragTool.
    Object::DestroyImmediate(tool->gameObject());
  }
}

TEST_F(PhysicalBehaviourTest, DestroyLeavesSelectionAndCameraAndTakesTheMediator) {
  PhysicalBehaviour* p = FloatingProp();
  // A Ref tests false once its target is destroyed, which the last check relies on; a raw pointer
  // would dangle.
  Ref<ObjectMediator> mediator = GameObject::Create("Root")->AddComponent<ObjectMediator>();
  mediator->mainObject = p;
  p->objectMediator = mediator;
  SelectingManager::selectedObjects.push_back(p);
  CameraMovement::Instance->SetFollow(p->transform(), true);
  // The prop is registered here so that there is an entry for its destruction to take out.
  ActionManager::AddObject(p->gameObject());

  p->Destroy();
  StepFrames(1);
  EXPECT_TRUE(SelectingManager::units.empty());
  EXPECT_TRUE(SelectingManager::selectedObjects.empty());
  EXPECT_FALSE(CameraMovement::isFollowing);
  EXPECT_FALSE(CameraMovement::Instance->followTarget);
  EXPECT_TRUE(actionManager->allObjects.empty());
  EXPECT_FALSE(mediator);
}

TEST_F(PhysicalBehaviourTest, DisabledPartsRemoveTheirModularObjectWhenTheLastGoesOff) {
  auto* root = GameObject::Create("Modular");
  Ref<ModularObject> modular = root->AddComponent<ModularObject>();
  root->SetActive(false);
  std::vector<Ref<PhysicalBehaviour>> parts;
  for (const char* name : {"Part0", "Part1", "Part2"}) {
    PhysicalBehaviour* part = FloatingProp(name);
    // With this set, Destroy only deactivates the part for as long as another part of the set is
    // still active.
    part->disableInsteadDestroy = true;
    part->modularObject = modular;
    modular->parts.push_back(part);
    parts.push_back(part);
  }
  parts[1]->mainObject = parts[0];  // a sub-object finds the set through its main object
  parts[1]->modularObject.reset();
  parts[0]->modularObject = modular;

  // Two of the three parts go off here, so they stay in memory, inactive, along with the set. The
  // last part's Destroy finds none active, and then all three and the modular object are removed.
  parts[0]->Destroy();
  parts[2]->Destroy();
  StepFrames(1);
  for (const auto& part : parts) EXPECT_TRUE(part) << "a part is still on";
  EXPECT_FALSE(parts[0]->gameObject()->activeSelf());

  parts[1]->Destroy();
  StepFrames(1);
  for (const auto& part : parts) EXPECT_FALSE(part);
  EXPECT_FALSE(modular);
}

TEST_F(PhysicalBehaviourTest, WiresActiveSkipsDataCables) {
  PhysicalBehaviour* p = FloatingProp();
  auto wire = [&](WireFunction function) {
    auto* w = GameObject::Create("Wire")->AddComponent<WireBehaviour>();
    w->wireFunction = function;
    // The wire and the prop refer to each other; SetWiresActive is called on the prop, which
    // reaches the wire through connectedWires.
    w->firstConnectionBehaviour = p;
    p->connectedWires.push_back(w);
    return w;
  };
  WireBehaviour* signal = wire(WireFunction::Signal);
  WireBehaviour* data = wire(WireFunction::DataWire);
  auto* pin = GameObject::Create("Pin")->AddComponent<Pin>();
  p->connectedPins.push_back(pin);

  // The signal wire and the pin are deactivated and marked as locally disabled, and the later call
  // with true undoes this. The data cable is left alone.
  p->SetWiresActive(false);
  EXPECT_TRUE(p->isWiresDisabled);
  EXPECT_FALSE(signal->gameObject()->activeSelf());
  EXPECT_TRUE(signal->isLocallyDisabledDisplay);
  EXPECT_FALSE(pin->gameObject()->activeSelf());
  EXPECT_TRUE(data->gameObject()->activeSelf());
  EXPECT_FALSE(data->isLocallyDisabledDisplay);
  p->SetWiresActive(true);
  EXPECT_TRUE(signal->gameObject()->activeSelf());
  EXPECT_FALSE(pin->isLocallyDisabledDisplay);
}

TEST_F(PhysicalBehaviourTest, ContextEntriesBecomeButtonsThatRaiseTheirEvent) {
  auto* menu = GameObject::Create("Context")->AddComponent<ContextMenu>();
  PhysicalBehaviour* p = FloatingProp();
  int clicks = 0;
  ContextButton::StartButtons entry;
  entry.buttonText = "Ring";
  entry.createBorder = true;
  p->contextButtons.push_back(entry);
  // Listeners added in code belong to the stored record (events copy without them).
  p->contextButtons.back().onClick.AddListener([&] { ++clicks; });

  // Called only after the entry and its listener are stored, since the buttons are made from the
  // list as it stands now.
  p->SetContextButtons();
  ASSERT_EQ(menu->createdButtons.size(), 2u) << "the button and its border";
  auto* button = menu->createdButtons[0]->GetComponent<ContextButton>();
  EXPECT_EQ(button->text, "Ring");
  button->Click();
  EXPECT_EQ(clicks, 1);
  // The button outlives its entry, so a click has to cope with the record being gone instead of
  // using a stale reference to it.
  p->contextButtons.clear();  // withdrawn: the button does nothing more
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PhysicalBehaviourTest, FlipMirrorsUnlessOnlyTheEventIsAsked) {
  PhysicalBehaviour* p = FloatingProp();
  p->transform()->SetLocalScale({2, 3, 1});
  int flips = 0;
  p->onFlip.AddListener([&] { ++flips; });
  p->Flip();
  // Mirroring negates x and also writes z as 0, although z was set to 1 above.
  EXPECT_EQ(p->transform()->localScale(), (Vec3{-2, 3, 0}));
  // Another mirroring would bring x back to 2. It stays at -2, while the count of 2 shows that the
  // event is still raised.
  p->onlyEventCallOnFlip = true;
  p->Flip();
  EXPECT_EQ(p->transform()->localScale(), (Vec3{-2, 3, 0}));
  EXPECT_EQ(flips, 2);
}

}  // namespace
}  // namespace game
