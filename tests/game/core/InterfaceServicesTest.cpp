/*
 * Checks the services that show notifications, the description line, the colour picker and the
 * inspector. Managers are created on inactive objects, given their references and then switched
 * on, so that their start-up code finds the fields filled. After that the tests call the static or
 * instance methods and step time, often at a time scale of 0, because these parts of the interface
 * have to keep working while the game is paused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/SandboxFixture.h"
#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ColorPickerManager.h"
#include "game/core/DescriptionManager.h"
#include "game/core/InspectManager.h"
#include "game/core/WorldNotificationManager.h"
#include "game/living/LivingBehaviour.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;

class InterfaceServicesTest : public testing::SandboxFixture {
 protected:
  // Returns the component before its object has been active. The caller has to fill the fields and
  // then call SetActive(true); the start-up code runs at that point.
  template <typename T>
  T* AddInactive(const std::string& name) {
    auto* go = GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<T>();
  }
};

// ---- notifications

TEST_F(InterfaceServicesTest, NotificationWithoutAServiceIsDropped) {
  // Other code may report a message in a scene that has no notification manager, so the call has
  // to return quietly and log no error.
  engine::LogCapture log;
  WorldNotificationManager::ShowNotification({1, 2, 0}, "Refused");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(InterfaceServicesTest, NotificationPopsInRisesFadesAndGoesEvenWhilePaused) {
  auto* m = AddInactive<WorldNotificationManager>("Notifications");
  GameObject* prefab = engine::Templates::CreateRoot("Notification");
  // The label's alpha of 0.8 is the value the fade-in must stop at, rather than a full 1.
  prefab->AddComponent<engine::Text>()->color = Color(1, 1, 1, 0.8f);
  m->notificationPrefab = prefab;
  m->initialYOffset = 0.5f;
  m->gameObject()->SetActive(true);
  engine::Time::SetTimeScale(0);

  WorldNotificationManager::ShowNotification({2, 3, 0}, "Signal cables only");
  // Spawn is called directly because it returns the new object, which ShowNotification does not.
  // It starts invisible, with scale and alpha 0, and is raised by the offset: 3 + 0.5 = 3.5.
  GameObject* n = m->Spawn({2, 3, 0}, "second");
  ASSERT_NE(n, nullptr);
  auto* label = n->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "second");
  EXPECT_EQ(n->transform()->localScale().x, 0.0f);
  EXPECT_EQ(label->color.a, 0.0f);
  EXPECT_FLOAT_EQ(n->transform()->position().y, 3.5f);

  // The checks follow a life of one second in real time: at 0.25 s it is fully shown, at 0.75 s
  // still at 0.8, at 0.9 s partly faded, and at 1.05 s destroyed.
  StepSeconds(0.25);
  EXPECT_NEAR(n->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(label->color.a, 0.8f, 1e-4f);
  float y = n->transform()->position().y;
  EXPECT_GT(y, 3.5f);
  EXPECT_LT(y, 4.5f);
  StepSeconds(0.5);
  EXPECT_NEAR(label->color.a, 0.8f, 1e-4f) << "fading starts 0.2 s before the end";
  engine::Ref<GameObject> ref = n;
  StepSeconds(0.15);
  EXPECT_LT(label->color.a, 0.6f);
  EXPECT_GT(label->color.a, 0.0f);
  StepSeconds(0.15);
  EXPECT_FALSE(ref) << "gone after its second";
}

// ---- description line

TEST_F(InterfaceServicesTest, DescriptionShowsHidesAndATimedHideCanBeCancelled) {
  auto* m = AddInactive<DescriptionManager>("Description");
  GameObject* line = GameObject::Create("Line");
  m->descriptionObject = line;
  m->descText = line->AddComponent<engine::Text>();
  // Text left in the scene must not show up at the start, so switching the manager on clears it
  // and hides the line.
  m->descText->text = "left over";
  m->gameObject()->SetActive(true);
  engine::Text* text = m->descText.get();
  EXPECT_FALSE(line->activeSelf()) << "hidden at creation";
  EXPECT_EQ(text->text, "");
  engine::Time::SetTimeScale(0);

  DescriptionManager::ShowDescription("Move tool");
  DescriptionManager::StartHideCoroutine(5);
  StepSeconds(4.9);
  EXPECT_TRUE(line->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(line->activeSelf()) << "real time counts while paused";

  DescriptionManager::StartHideCoroutine(1);
  // Showing a new text cancels the hide that is still pending. Otherwise the timer of the previous
  // text would remove this one after 1 s.
  DescriptionManager::ShowDescription("Dragged item");
  StepSeconds(2);
  EXPECT_TRUE(line->activeSelf());
  EXPECT_EQ(text->text, "Dragged item");
  DescriptionManager::HideDescription();
  EXPECT_FALSE(line->activeSelf());
  EXPECT_EQ(text->text, "");
}

// ---- colour picker

TEST_F(InterfaceServicesTest, ColorPickerActionsHearLaterChangesAndEitherButtonClosesAll) {
  auto* m = AddInactive<ColorPickerManager>("Picker");
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  m->colorPickerObject = panel;
  m->colorPickerBehaviour = GameObject::Create("Control")->AddComponent<ColorPicker>();
  m->posButton = GameObject::Create("OK")->AddComponent<engine::Button>();
  m->negButton = GameObject::Create("Cancel")->AddComponent<engine::Button>();
  m->gameObject()->SetActive(true);

  std::vector<std::string> seen;
  m->ConfigureButtons([&] { seen.push_back("stale confirm"); }, [] {});
  // A second configuration replaces the first, so "stale confirm" must not turn up below. The text
  // recorded here depends on the panel, which reveals whether the action runs before or after
  // closing.
  m->ConfigureButtons([&] { seen.push_back(panel->activeSelf() ? "confirm while open" : "confirm after close"); },
                      [&] { seen.push_back("cancel"); });
  m->OpenPicker([&](Color c) { seen.push_back("first " + c.ToHtmlRGB()); }, Color::red());
  // Opening again adds an action without dropping the earlier one. The start colour is set before
  // the new action is added, so green reaches only the first.
  m->OpenPicker([&](Color c) { seen.push_back("second " + c.ToHtmlRGB()); }, Color::green());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(seen, std::vector<std::string>{"first 00FF00"}) << "a start colour is not heard by its own action";

  seen.clear();
  m->colorPickerBehaviour->SetColor(Color::blue());
  EXPECT_EQ(seen, (std::vector<std::string>{"first 0000FF", "second 0000FF"}));

  seen.clear();
  // The confirm action runs while the panel is still open, then the panel closes and the colour
  // actions are dropped.
  m->posButton->Press();
  EXPECT_EQ(seen, std::vector<std::string>{"confirm while open"});
  EXPECT_FALSE(panel->activeSelf());
  m->colorPickerBehaviour->SetColor(Color::white());
  EXPECT_EQ(seen.size(), 1u) << "closing removes every colour action";
  // The button actions outlive the closing, unlike the colour actions, so cancel still answers
  // here.
  m->negButton->Press();
  EXPECT_EQ(seen.back(), "cancel");
}

// ---- inspector

class InspectorTest : public InterfaceServicesTest {
 protected:
  void SetUp() override {
    InterfaceServicesTest::SetUp();
    auto* bodyObject = GameObject::Create("Body");
    body = bodyObject->AddComponent<HumanoidBehaviour>();
    blood = bodyObject->AddComponent<LivingBleedingSystem>();
    body->bleedingSystem = blood;
    head = AddPart("Head");
    arm = AddPart("Arm");
    body->mainLivingBehaviour = head;

    inspector = AddInactive<InspectManager>("Inspector");
    panel = GameObject::Create("Panel");
    panel->SetActive(false);
    inspector->mainPanel = panel;
    inspector->targetImage = GameObject::Create("Picture")->AddComponent<engine::Image>();
    inspector->healthSlider = GameObject::Create("Health")->AddComponent<engine::Slider>();
    inspector->oxygenSlider = GameObject::Create("Oxygen")->AddComponent<engine::Slider>();
    // Gives the slider room for the oxygen value of 37.25 used below. The health slider needs no
    // such line, as its maximum comes from the target's maxHealth.
    inspector->oxygenSlider->SetMaxValue(100);
    inspector->juiceLevelText = GameObject::Create("Juice")->AddComponent<engine::Text>();
    inspector->gameObject()->SetActive(true);
  }
  // Reads body, so the body has to be created before the first part is added.
  LivingBehaviour* AddPart(const std::string& name) {
    auto* go = GameObject::Create(name);
    auto texture = engine::Texture2D::Create(4, 4).value();
    go->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(texture, {0, 0, 4, 4});
    auto* part = go->AddComponent<LivingBehaviour>();
    part->livingPart = go->AddComponent<LivingPart>();
    part->livingPart->humanBeh = body;
    return part;
  }

  HumanoidBehaviour* body = nullptr;
  LivingBleedingSystem* blood = nullptr;
  LivingBehaviour* head = nullptr;
  LivingBehaviour* arm = nullptr;
  InspectManager* inspector = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(InspectorTest, FollowsPartHealthInWholeStepsAndTheBodysOxygenAndBlood) {
  arm->maxHealth = 80;
  inspector->SetTarget(arm);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(inspector->isWorking);
  EXPECT_EQ(inspector->targetMainPart.get(), head);
  EXPECT_EQ(inspector->targetImage->sprite, arm->GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_EQ(inspector->healthSlider->maxValue(), 80.0f);

  struct Case {
    float health, slider;
  };
  // Set on the head although the arm is inspected, because oxygen is read from the main part. It
  // is shown unrounded, unlike health.
  head->oxygen = 37.25f;
  blood->_blood = 2512.5f;  // 50.25 %
  // Health is rounded to whole numbers with halves going to the even neighbour: 42.5 gives 42,
  // while 43.5 gives 44.
  for (Case c : {Case{42.5f, 42}, Case{43.5f, 44}, Case{12.4f, 12}}) {
    arm->health = c.health;
    StepFrames(1);
    EXPECT_EQ(inspector->healthSlider->value(), c.slider) << c.health;
  }
  EXPECT_EQ(inspector->oxygenSlider->value(), 37.25f);
  EXPECT_EQ(inspector->juiceLevelText->text, "Juice Level: 50%");
}

TEST_F(InspectorTest, ClosingOrLosingTheTargetStopsTheUpdates) {
  inspector->SetTarget(arm);
  inspector->CloseInspectorTab();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(inspector->isWorking);
  EXPECT_FALSE(inspector->target);
  EXPECT_FALSE(inspector->targetMainPart);

  inspector->SetTarget(arm);
  // The inspected arm still exists; only the main part goes. Two frames leave time for the
  // deferred destruction and for an inspector update that notices it and closes the panel.
  engine::Object::Destroy(head->gameObject());
  StepFrames(2);
  EXPECT_FALSE(inspector->isWorking) << "the main part is gone";
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace game
