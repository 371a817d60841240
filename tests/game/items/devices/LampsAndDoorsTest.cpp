/*
 * Lamps, a blinking object, a hinged door, a sliding door and a keypad lock are driven through
 * their public calls and checked as simulated time passes. Each test builds its objects by hand,
 * sets the fields, then lets time pass with StepFrames or StepSeconds and reads the state back.
 * DoorTest adds a ready-made door and a builder for collisions, so that knocks can be passed
 * straight to the handler without a second body. Times are sampled a little before and after the
 * expected moment, so the checks don't depend on the exact frame.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/devices/CodelockBehaviour.h"
#include "game/items/devices/DoorBehaviour.h"
#include "game/items/devices/FlashingObjectBehaviour.h"
#include "game/items/devices/LampBehaviour.h"
#include "game/items/devices/SlidingDoorBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;

class LampsAndDoorsTest : public testing::SandboxFixture {};

TEST_F(LampsAndDoorsTest, ALampFlickersInBurstsAndSwitchingItOffStopsFlickerAndSound) {
  // The light hangs under the body as a child that starts inactive, so activeSelf on it tells
  // whether the lamp is on.
  PhysicalBehaviour* body = SpawnProp({0, 2}, MaterialType::Metal, {0.5f, 0.5f}, "Lamp");
  GameObject* lightObject = GameObject::Create("Light", body->transform());
  lightObject->SetActive(false);
  auto* light = lightObject->AddComponent<engine::Light2D>();
  auto* params = body->gameObject()->AddComponent<ParameterBehaviour>();
  params->hasFloatParameter = params->hasColorParameter = true;
  // The lamp takes its brightness and colour from this parameter. One frame later the light's
  // intensity is expected to be 2 although the lamp has not been switched on yet.
  params->_float = 2;
  params->_color = engine::Color::red();
  auto* lamp = body->gameObject()->AddComponent<LampBehaviour>();
  lamp->_light = lightObject;
  lamp->_lightComponent = light;
  lamp->_parameterBehaviour = params;
  lamp->_spriteRenderer = body->gameObject()->AddComponent<engine::SpriteRenderer>();
  lamp->hasSound = true;
  // 4410 samples at 44100 per second make a clip of a tenth of a second.
  lamp->workingSound = engine::AudioClip::Create("hum", 4410, 1, 44100).value();
  lamp->randomFlickerEnabled = true;
  StepFrames(1);
  EXPECT_EQ(light->intensity, 2);

  lamp->Interact();
  EXPECT_TRUE(lightObject->activeSelf());
  auto* source = body->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(lamp->_spriteRenderer->color.r, 1, 1e-4f);
  // Full red has no green, so 0.6 means the tint lies 60 percent of the way from red to white.
  EXPECT_NEAR(lamp->_spriteRenderer->color.g, 0.6f, 1e-3f) << "a pale tint of red";
  // The body keeps its own copy of the colour, which has to follow the tint or the two would
  // disagree.
  EXPECT_EQ(body->savedColor, lamp->_spriteRenderer->color);

  // The flicker is not tied to a known frame, so the loop keeps the dimmest value seen over at
  // most 480 frames and leaves early once the light is nearly out. Starting at 2, the full
  // intensity, means that a lamp without flicker fails the check below.
  float lowest = 2;
  for (int i = 0; i < 60 * 8 && lowest > 0.01f; ++i) {
    StepFrames(1);
    lowest = std::min(lowest, light->intensity);
  }
  EXPECT_LT(lowest, 0.5f) << "a flicker burst within the interval";
  lamp->Interact();
  EXPECT_FALSE(lightObject->activeSelf());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(lamp->_spriteRenderer->color, engine::Color::white());
  // Whatever intensity the burst had reached is kept as the reference. Six more seconds leave room
  // for another burst, which would change the value if the flicker were still running.
  float frozen = light->intensity;
  StepSeconds(6);
  EXPECT_EQ(light->intensity, frozen) << "the flicker stopped where it was";

  // The lamp is off when it breaks, so the next Interact would be the one that lights it.
  lamp->Break();
  lamp->Interact();
  EXPECT_FALSE(lightObject->activeSelf()) << "a broken lamp stays dark";
}

// The samples fall at 0.9, 1.1 and 1.3 seconds. With a quarter second of darkness starting at 1.0,
// the bulb is lit, dark and lit again at those times.
TEST_F(LampsAndDoorsTest, ABlinkingObjectIsHiddenAQuarterSecondEachCycle) {
  GameObject* blinker = GameObject::Create("Beacon");
  GameObject* bulb = GameObject::Create("Bulb", blinker->transform());
  auto* flash = blinker->AddComponent<FlashingObjectBehaviour>();
  flash->objectToFlash = bulb;
  StepSeconds(0.9);
  EXPECT_TRUE(bulb->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(bulb->activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(bulb->activeSelf());
}

class DoorTest : public LampsAndDoorsTest {
 protected:
  // Order matters here: the picture gets its 80 degree rotation before Awake runs, and closeAngle
  // is later expected to be that 80. openAngle is set after Awake, so the swing covers exactly 80
  // degrees.
  void SetUp() override {
    LampsAndDoorsTest::SetUp();
    PhysicalBehaviour* body = SpawnProp({0, 1}, MaterialType::Wood, {0.3f, 2}, "Door");
    body->rb->SetBodyType(engine::RigidbodyType2D::Static);
    door = body->gameObject()->AddComponent<DoorBehaviour>();
    door->doorCollider = body->GetComponent<engine::Collider2D>();
    door->doorHandles = GameObject::Create("Handles", body->transform());
    door->openDoorBackground = GameObject::Create("Open picture", body->transform())->transform();
    door->openDoorBackground->SetLocalRotation(engine::Quaternion::Euler(0, 80, 0));
    door->openDoorBackground->gameObject()->SetActive(false);
    door->Awake();
    door->openAngle = 0;
  }
  // The impulse is shared by two contacts, so a push of 25 arrives as 12.5 and 12.5. The door has
  // to judge the total, since neither contact alone carries the stated force.
  engine::Collision2D Push(engine::Vec2 normal, float impulse) {
    engine::Collision2D c;
    c.otherCollider = door->doorCollider.get();
    c.contacts.resize(2);
    for (auto& p : c.contacts) {
      p.normal = normal;
      p.normalImpulse = impulse / 2;
    }
    return c;
  }
  DoorBehaviour* door = nullptr;
};

// Eighty degrees at 100 a second take 0.8 seconds. After 0.5 seconds the door has turned about 50
// degrees and is still moving; at 0.9 it has finished.
TEST_F(DoorTest, ItSwingsOpenAndClosedAtItsSpeed) {
  EXPECT_EQ(door->closeAngle, 80);
  door->Interact();
  // The way is free as soon as opening starts, with no wait for the swing to end.
  EXPECT_FALSE(door->doorCollider->enabled());
  EXPECT_TRUE(door->openDoorBackground->gameObject()->activeSelf());
  StepSeconds(0.5);
  EXPECT_TRUE(door->isChangingAngle) << "80 degrees at 100 per second";
  StepSeconds(0.4);
  EXPECT_FALSE(door->isChangingAngle);
  door->Interact();
  // One second is longer than the 0.8 the way back needs, so the collider, picture and handles are
  // checked in their final closed state.
  StepSeconds(1);
  EXPECT_TRUE(door->doorCollider->enabled());
  EXPECT_FALSE(door->openDoorBackground->gameObject()->activeSelf());
  EXPECT_TRUE(door->doorHandles->activeSelf());
}

// The sign of the contact normal tells which side was hit. On the right side the limit lies
// between a total of 24, which leaves the door shut, and 25, which opens it.
TEST_F(DoorTest, OnlyAHardPushFromItsKnockSideBurstsItOpen) {
  door->OnCollisionEnter2D(Push({-1, 0}, 500));
  EXPECT_FALSE(door->isOpen) << "the wrong side, however hard";
  door->OnCollisionEnter2D(Push({1, 0}, 24));
  EXPECT_FALSE(door->isOpen);
  door->OnCollisionEnter2D(Push({1, 0}, 25));
  EXPECT_TRUE(door->isOpen);
  door->OnCollisionEnter2D(Push({1, 0}, 100));
  EXPECT_TRUE(door->isOpen) << "a knock never closes it";
}

// The gate starts at y = 1 and has 3 units to go at 2 a second, so it needs 1.5 seconds. After one
// second it is near y = 3, and after two it rests at 4.
TEST_F(LampsAndDoorsTest, ASlidingDoorSlidesOpenOnceAndStays) {
  GameObject* go = GameObject::Create("Gate");
  go->transform()->SetPosition({0, 1, 0});
  GameObject* light = GameObject::Create("Green light");
  light->SetActive(false);
  auto* gate = go->AddComponent<SlidingDoorBehaviour>();
  gate->openVector = {0, 3, 0};
  gate->openSpeed = 2;
  gate->objToEnableWhenOpen = light;
  gate->Awake();
  gate->Open();
  // The light comes on when the opening starts, before the gate has moved.
  EXPECT_TRUE(light->activeSelf());
  StepSeconds(1);
  EXPECT_NEAR(go->transform()->position().y, 3, 0.05f);
  StepSeconds(1);
  // The tolerance is far tighter than in mid-slide, because the gate must end on its target and
  // not a frame's step past it.
  EXPECT_NEAR(go->transform()->position().y, 4, 1e-4f);
  EXPECT_FALSE(gate->isOpening);
}

TEST_F(LampsAndDoorsTest, TheKeypadLockTakesTheCodeInAnyCase) {
  auto* label = GameObject::Create("Screen")->AddComponent<engine::Text>();
  auto* lock = GameObject::Create("Lock")->AddComponent<CodelockBehaviour>();
  lock->rightPassword = "Moon42";
  lock->dialogueText = "Enter the code";
  lock->informationText = label;
  int granted = 0;
  lock->onAccesGranted.AddListener([&] { ++granted; });

  // A try follows the player's order: OnPress brings up the dialogue, the text goes into its
  // field, and the first button confirms. The field and the button are looked up again on each
  // call, after OnPress has run.
  auto enter = [&](const std::string& code) {
    lock->OnPress();
    dialogueManager->inputFieldBehaviour->SetText(code);
    dialogueManager->buttons[0]->Press();
  };
  enter("nope");
  // The limit equals the length of the right password, six characters, although the text just
  // entered has four.
  EXPECT_EQ(dialogueManager->inputFieldBehaviour->characterLimit(), 6);
  EXPECT_EQ(label->text, "Validating...");
  // The answer comes after a pause of at most 1.6 seconds, and the message is gone 2.1 seconds
  // after that.
  StepSeconds(1.6);
  EXPECT_EQ(label->text, "Wrong password");
  StepSeconds(2.1);
  EXPECT_EQ(label->text, "");
  enter("mOON42");
  StepSeconds(1.6);
  EXPECT_EQ(label->text, "Access granted");
  EXPECT_EQ(granted, 1);
  // Without a password the press itself grants access, so the count rises with no dialogue
  // answered and no waiting.
  lock->noPasswordRequired = true;
  lock->OnPress();
  EXPECT_EQ(granted, 2);
}

}  // namespace
}  // namespace game
