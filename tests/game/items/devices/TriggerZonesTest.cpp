/*
 * Checks devices that react to a body entering or pressing them, to a captured photo, or to clicks
 * in a window. The zone tests call OnTriggerEnter2D and OnTriggerExit2D by hand with a prop's
 * collider, so the zones need no shape of their own and the moment of entry is exact; time is
 * stepped afterwards where an effect comes late. The button test moves a plate along a slider
 * joint, the photo test raises the shared capture event, and the lore computer is built as a
 * template and then instantiated.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/FireDamage.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/core/SignalSource.h"
#include "game/items/devices/ActionBombTrigger.h"
#include "game/items/devices/ButtonTrigger.h"
#include "game/items/devices/GravitationZeroTrigger.h"
#include "game/living/ClothBehaviour.h"
#include "game/items/devices/HalloweenTotemTrigger.h"
#include "game/items/devices/HelloTrigger.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpBehaviour.h"
#include "game/items/devices/DestroyTrigger.h"
#include "game/items/devices/FireTrigger.h"
#include "game/items/devices/LoreComputer.h"
#include "game/items/devices/PhotographedTrigger.h"
#include "game/items/devices/ScrewTrigger.h"
#include "game/photo/PhotoModeController.h"
#include "tests/game/items/devices/LogicFixture.h"

namespace game {
namespace {

using engine::GameObject;

class TriggerZonesTest : public testing::LogicFixture {};

TEST_F(TriggerZonesTest, AKillZoneRemovesWholeObjectsAndSwitchesOffParts) {
  auto* zone = GameObject::Create("Zone")->AddComponent<DestroyTrigger>();
  PhysicalBehaviour* whole = SpawnProp({0, 3}, MaterialType::Wood, {1, 1}, "Whole");
  PhysicalBehaviour* part = SpawnProp({2, 3}, MaterialType::Wood, {1, 1}, "Part");
  // Having another body as its main object is what makes this prop a part and not a whole.
  part->mainObject = whole;
  // The part goes first, while the whole is still untouched, so its being switched off is the
  // zone's doing and not a result of the whole's removal.
  zone->OnTriggerEnter2D(part->GetComponent<engine::Collider2D>());
  zone->OnTriggerEnter2D(whole->GetComponent<engine::Collider2D>());
  EXPECT_FALSE(part->gameObject()->activeSelf());
  EXPECT_FALSE(part->gameObject()->IsDestroyRequested());
  // Destruction is requested at this point and carried out later, which is why the object can
  // still be asked about it.
  EXPECT_TRUE(whole->gameObject()->IsDestroyRequested());
}

TEST_F(TriggerZonesTest, AFireZoneLightsWhatIsNotBurningATenthOfASecondLater) {
  auto* zone = GameObject::Create("Fire Zone")->AddComponent<FireTrigger>();
  PhysicalBehaviour* log = SpawnProp({0, 3}, MaterialType::Wood, {1, 1}, "Log");
  auto* fire = log->gameObject()->AddComponent<FireDamage>();
  log->fireDamage = fire;
  zone->OnTriggerEnter2D(log->GetComponent<engine::Collider2D>());
  // Still unlit in the same call; the 0.15 s stepped next go past the delay of a tenth of a
  // second.
  EXPECT_FALSE(fire->isBurning);
  StepSeconds(0.15);
  EXPECT_TRUE(fire->isBurning);
}

TEST_F(TriggerZonesTest, AScrewThrowsBodiesToTheSideTheyTouchItOn) {
  auto* screw = GameObject::Create("Screw")->AddComponent<ScrewTrigger>();
  screw->transform()->SetPosition({0, 3, 0});
  screw->mainObject = screw->gameObject();
  for (float x : {1.5f, -1.5f}) {
    PhysicalBehaviour* body = SpawnProp({x, 3}, MaterialType::Wood, {0.5f, 0.5f}, "Body");
    // Without gravity the only push on the body is the screw's.
    body->rb->SetGravityScale(0);
    screw->OnTriggerEnter2D(body->GetComponent<engine::Collider2D>());
    StepFrames(3);
    // The product is positive when the velocity points to the side the body is on, so one check
    // serves both: at x = -1.5 a velocity of -2 gives 3.
    EXPECT_GT(body->rb->velocity().x * x, 0) << x;
  }
}

TEST_F(TriggerZonesTest, ABombZoneRaisesItsEventForABombThatExplodesInsideOnly) {
  auto* zone = GameObject::Create("Bomb Zone")->AddComponent<ActionBombTrigger>();
  int raised = 0;
  zone->onExplodeLocal.AddListener([&] { ++raised; });
  PhysicalBehaviour* body = SpawnProp({0, 3}, MaterialType::Metal, {1, 1}, "Bomb");
  auto* bomb = body->gameObject()->AddComponent<BombBehaviour>();
  auto* collider = body->GetComponent<engine::Collider2D>();
  zone->OnTriggerEnter2D(collider);
  // Entering twice stands for a bomb with several colliders. A second listener would raise the
  // event twice for one explosion.
  zone->OnTriggerEnter2D(collider);
  bomb->onExplode.Invoke();
  EXPECT_EQ(raised, 1) << "one listener however many colliders enter";
  zone->OnTriggerExit2D(collider);
  // Time passes between the exit and the next explosion, so this test does not promise that the
  // listener is gone in the same frame.
  StepSeconds(0.15);
  bomb->onExplode.Invoke();
  EXPECT_EQ(raised, 1);
}

TEST_F(TriggerZonesTest, APhotographedPropNeedsEnoughOfTheFrame) {
  auto* view = GameObject::Create("Photo Camera")->AddComponent<engine::Camera>();
  view->transform()->SetPosition({0, 0, -10});
  view->orthographicSize = 5;
  // With a half height of 5 and an aspect of 1 the frame runs from -5 to 5 both ways, an area of
  // 100.
  view->SetAspect(1);
  auto* prop = GameObject::Create("Prop");
  // The prop covers 4 x 4 = 16 of that area, a share of 0.16, so in the cases below a minimum of
  // 0.25 fails and 0.1 passes. Centred at x = 4 it spans 2 to 6 and sticks out past the edge at 5,
  // which matters only when it must be fully in frame. At x = 20 it is outside, and a minimum of 0
  // does not let it through.
  prop->AddComponent<engine::BoxCollider2D>()->SetSize({4, 4});
  auto* trigger = prop->AddComponent<PhotographedTrigger>();
  struct Case {
    engine::Vec2 at;
    bool fully;
    float coverage;
    bool inFrame;
  } cases[] = {
      {{0, 0}, true, 0, true},      {{4, 0}, true, 0, false},  {{4, 0}, false, 0, true},
      {{0, 0}, false, 0.25f, false}, {{0, 0}, false, 0.1f, true}, {{20, 0}, false, 0, false},
  };
  for (const Case& c : cases) {
    prop->transform()->SetPosition({c.at.x, c.at.y, 0});
    // The collider takes over the moved transform here; without it the check could use the
    // position of the previous case.
    engine::Physics2D::SyncTransforms();
    trigger->requireFullyInFrame = c.fully;
    trigger->minFrameCoverage = c.coverage;
    EXPECT_EQ(trigger->IsInFrame(*view), c.inFrame) << c.at.x << " " << c.fully << " " << c.coverage;
  }
  trigger->triggerOnce = true;
  int fired = 0;
  trigger->onPhotographed.AddListener([&] { ++fired; });
  prop->transform()->SetPosition({0, 0, 0});
  engine::Physics2D::SyncTransforms();
  // The last case left requireFullyInFrame off, so with the minimum at 0 the centred prop
  // qualifies for both photos and only triggerOnce holds back the second.
  trigger->minFrameCoverage = 0;
  PhotoModeController::OnAnyPhotoCaptured.Invoke(view);
  PhotoModeController::OnAnyPhotoCaptured.Invoke(view);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(trigger->HasFired());
}

TEST_F(TriggerZonesTest, APushButtonSignalsExactlyWhileItsPlateIsPressedPastTheThreshold) {
  PhysicalBehaviour* plate = SpawnProp({0, 3}, MaterialType::Metal, {1, 0.2f}, "Plate");
  // The plate has to rest where it is put; gravity would pull it down its track and press the
  // button.
  plate->rb->SetGravityScale(0);
  auto* slider = plate->gameObject()->AddComponent<engine::SliderJoint2D>();
  // Turned off before the angle is set, so the joint does not work out an angle of its own in
  // place of the vertical 90 degrees.
  slider->SetAutoConfigureAngle(false);
  slider->SetAngle(90);
  auto* button = plate->gameObject()->AddComponent<ButtonTrigger>();
  button->sliderJoint2D = slider;
  button->activateThreshold = -0.2f;
  auto* source = plate->gameObject()->AddComponent<SignalSource>();
  source->physicalBehaviour = plate;
  button->source = source;
  StepFrames(5);
  EXPECT_FALSE(source->isActivated) << "resting";
  // Moves the plate 0.4 down, twice the threshold of 0.2.
  plate->transform()->SetPosition({0, 2.6f, 0});
  StepFrames(5);
  EXPECT_TRUE(source->isActivated) << "pressed " << slider->jointTranslation();
  StepFrames(5);
  EXPECT_TRUE(source->isActivated) << "no more signals while it stays pressed";
  plate->transform()->SetPosition({0, 3, 0});
  StepFrames(5);
  EXPECT_FALSE(source->isActivated) << "released";
}

TEST_F(TriggerZonesTest, AZeroGravityZoneFloatsABodyAndItsClothesAndGivesBackTheirOwnGravity) {
  auto* zone = GameObject::Create("Space")->AddComponent<GravitationZeroTrigger>();
  PhysicalBehaviour* body = SpawnProp({0, 3}, MaterialType::Wood, {1, 1}, "Body");
  // The two scales differ from each other and from 1, so giving back a common or default value
  // would fail the checks after the exit.
  body->startGravityScale = 0.7f;
  PhysicalBehaviour* coat = SpawnProp({3, 3}, MaterialType::Wood, {1, 1}, "Coat");
  coat->startGravityScale = 1.5f;
  auto* cloth = coat->gameObject()->AddComponent<ClothBehaviour>();
  cloth->physicalBehaviour = coat;
  // The coat's own collider is not passed to the zone; its gravity changes because the body wears
  // it.
  body->wearedClothes.push_back(cloth);
  auto* collider = body->GetComponent<engine::Collider2D>();
  zone->OnTriggerEnter2D(collider);
  EXPECT_EQ(body->rb->gravityScale(), 0);
  EXPECT_EQ(coat->rb->gravityScale(), 0);
  zone->OnTriggerExit2D(collider);
  EXPECT_EQ(body->rb->gravityScale(), 0.7f);
  EXPECT_EQ(coat->rb->gravityScale(), 1.5f);
}

TEST_F(TriggerZonesTest, TwoHumanoidsGreetOnceAndTheSecondAnswersALittleLater) {
  // Builds the chain that leads from a body to its humanoid: body to living, living to its part,
  // part to the humanoid. All three links are set by hand.
  auto humanoid = [&](engine::Vec2 at, const std::string& name) {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Flesh, {1, 1}, name);
    auto* living = body->gameObject()->AddComponent<LivingBehaviour>();
    auto* part = body->gameObject()->AddComponent<LivingPart>();
    auto* human = body->gameObject()->AddComponent<HumanoidBehaviour>();
    living->livingPart = part;
    part->humanBeh = human;
    human->animations.resize(12);  // up to the greeting pose
    body->living = living;
    return human;
  };
  HumanoidBehaviour* first = humanoid({-1, 2}, "First");
  HumanoidBehaviour* second = humanoid({1, 2}, "Second");
  auto* hello = first->gameObject()->AddComponent<HelloTrigger>();
  hello->isActive = true;
  hello->humanoidBehaviour = first;
  auto* secondCollider = second->GetComponent<engine::Collider2D>();
  hello->OnTriggerEnter2D(secondCollider);
  EXPECT_TRUE(first->SpecificAnimationPlaying(hello->helloAnimationID));
  // The second humanoid was given no HelloTrigger, so this one was added by the greeting. It is
  // inactive, which keeps the answer from counting as a new greeting.
  auto* answer = second->GetComponent<HelloTrigger>();
  ASSERT_NE(answer, nullptr);
  EXPECT_FALSE(answer->isActive) << "it answers but never greets";
  double answeredAt = -1;
  // Watches at most 90 frames, 1.5 s, and stops at the first one in which the answer plays. Frame
  // i is taken as i / 60 s, and the bounds of 0.45 and 1.05 leave a margin around a delay of half
  // a second to one second.
  for (int i = 0; i < 90 && answeredAt < 0; ++i) {
    StepFrames(1);
    if (second->SpecificAnimationPlaying(hello->helloAnimationID)) answeredAt = i / 60.0;
  }
  EXPECT_GE(answeredAt, 0.45);
  EXPECT_LE(answeredAt, 1.05);
  // The first greeting has to be over before the next entry; otherwise isAnimating could not tell
  // a new greeting from the old one.
  StepSeconds(1.5);
  EXPECT_FALSE(first->isAnimating);
  hello->OnTriggerEnter2D(secondCollider);
  EXPECT_FALSE(first->isAnimating) << "not again within 15 s";
  StepSeconds(15);
  hello->OnTriggerEnter2D(secondCollider);
  EXPECT_TRUE(first->isAnimating);
}

TEST_F(TriggerZonesTest, ATotemWakesOnceWhenAKillingBladeItHoldsStabs) {
  auto* totem = GameObject::Create("Totem")->AddComponent<HalloweenTotemTrigger>();
  GameObject* eyes = GameObject::Create("Eyes", totem->transform());
  eyes->SetActive(false);
  totem->eyesObject = eyes;
  int woke = 0;
  totem->onActivated.AddListener([&] { ++woke; });
  PhysicalBehaviour* knife = SpawnProp({0, 2}, MaterialType::Metal, {1, 0.2f}, "Knife");
  auto* blade = knife->gameObject()->AddComponent<SharpBehaviour>();
  auto* collider = knife->GetComponent<engine::Collider2D>();
  // The blade is judged as it enters. It does not kill yet, so the totem does not listen to it,
  // and setting instantKill later takes effect with the next entry.
  totem->OnTriggerEnter2D(collider);
  blade->onStab.Invoke();
  EXPECT_EQ(woke, 0) << "only a killing blade counts";
  blade->instantKill = true;
  totem->OnTriggerEnter2D(collider);
  totem->OnTriggerExit2D(collider);
  blade->onStab.Invoke();
  EXPECT_EQ(woke, 0) << "a blade that left lost the totem's listener";
  totem->OnTriggerEnter2D(collider);
  blade->onStab.Invoke();
  // A second stab while the blade is still held must not wake the totem again.
  blade->onStab.Invoke();
  EXPECT_EQ(woke, 1);
  // The eyes grow into place over time, so their full height is checked after 2.7 s.
  StepSeconds(2.7);
  EXPECT_TRUE(eyes->activeSelf());
  EXPECT_NEAR(eyes->transform()->localScale().y, 1, 1e-3);
}

class LoreComputerTest : public testing::LogicFixture {
 protected:
  // Builds two templates, a list row and the computer with its window, and returns the component
  // of an instantiated copy. The rows are there without OpenUI having been called, so the
  // database, the row prefab and the list parent must be set on the template before Instantiate.
  LoreComputer* Build(std::vector<std::shared_ptr<LoreComputerMessageSO>> messages) {
    GameObject* row = engine::Templates::CreateRoot("Lore Row");
    auto* view = row->AddComponent<LoreComputerMessageView>();
    view->titleText = row->AddComponent<engine::Text>();
    view->button = row->AddComponent<engine::Button>();
    view->image = GameObject::Create("Back", row->transform())->AddComponent<engine::Image>();
    GameObject* root = engine::Templates::CreateRoot("Lore Computer");
    auto* computer = root->AddComponent<LoreComputer>();
    computer->database = std::make_shared<LoreComputerMessagesDatabase>();
    computer->database->messages = std::move(messages);
    computer->messagePrefab = row;
    GameObject* window = GameObject::Create("Window", root->transform());
    window->SetActive(false);
    computer->computerUI = window;
    computer->messagesContent = GameObject::Create("List", window->transform())->transform();
    GameObject* page = GameObject::Create("Page", window->transform());
    page->SetActive(false);
    computer->pageObject = page;
    computer->pagePlaceholder = GameObject::Create("Placeholder", window->transform());
    computer->pageDateText = GameObject::Create("Date", page->transform())->AddComponent<engine::Text>();
    computer->pageAuthorText = GameObject::Create("Author", page->transform())->AddComponent<engine::Text>();
    computer->pageMessageText = GameObject::Create("Text", page->transform())->AddComponent<engine::Text>();
    return engine::Instantiate(root)->GetComponent<LoreComputer>();
  }

  static std::shared_ptr<LoreComputerMessageSO> Message(const std::string& title, const std::string& status) {
    auto m = std::make_shared<LoreComputerMessageSO>();
    m->date = "12.03";
    m->author = "Ada";
    m->title = title;
    m->status = status;
    m->message = "Hello";
    return m;
  }
};

TEST_F(LoreComputerTest, ListsUpToTheFirstEmptyEntryAndPagesShowTheirStatusOnlyWhenSet) {
  // The null entry ends the list: "Four" comes after it and gets no row, which leaves two. The
  // first message has a single space as its status and the second a real one.
  LoreComputer* computer = Build({Message("One", " "), Message("Two", "Sent"), nullptr, Message("Four", "")});
  // Inactive objects are included because the window holding the rows is still closed.
  auto rows = computer->messagesContent->gameObject()->GetComponentsInChildren<LoreComputerMessageView>(true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->titleText->text, "[12.03] One");
  computer->OpenUI();
  rows[0]->button->onClick.Invoke();
  // A status of one space counts as unset, so the date stands alone here, while the second row
  // adds its status after it.
  EXPECT_EQ(computer->pageDateText->text, "12.03");
  EXPECT_EQ(computer->pageAuthorText->text, "From Ada");
  rows[1]->button->onClick.Invoke();
  EXPECT_EQ(computer->pageDateText->text, "12.03 | Status: Sent");
  EXPECT_EQ(rows[1]->image->color, computer->clickedMessageColor);
  // Opening the second message also has to give the first row its default colour back, so that one
  // row at a time is marked.
  EXPECT_EQ(rows[0]->image->color, rows[0]->defaultColor);

  // The same call works in two stages: with a page open it goes back to the list, and with no page
  // open it closes the window.
  computer->MinimizePage(true);
  EXPECT_FALSE(computer->pageObject->activeSelf()) << "back to the list";
  EXPECT_TRUE(computer->computerUI->activeSelf());
  computer->MinimizePage(true);
  // The window is checked as closed only after 0.3 s, which gives the closing time to finish.
  StepSeconds(0.3);
  EXPECT_FALSE(computer->computerUI->activeSelf()) << "closed";
}

}  // namespace
}  // namespace game
