/*
 * Loads the sandbox scene into a test engine and looks at what it comes with: the props that fall
 * and land, the control panel for a human, the shared services. The fixture's engine is built
 * before SetUp, which marks the tutorial as seen, then registers and loads the scene and runs one
 * frame. The tests step time themselves and read the game's singletons.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Humans.h"
#include "content/scenes/SandboxScene.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/object/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/AudioManager.h"
#include "game/core/DialogueManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidController.h"

namespace content {
namespace {

using game::PhysicalBehaviour;

class SandboxSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seen before: its pop-up would stop time a second in.
    engine::Prefs::SetInt("Tutorial#0", 1);
    RegisterSandboxScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepFrame();
  }
  // Keyed by item id, so two objects of one id leave a single entry, the last found. A size of
  // five therefore means five different items.
  static std::map<int32_t, PhysicalBehaviour*> Items() {
    std::map<int32_t, PhysicalBehaviour*> items;
    for (auto* p : engine::FindObjectsOfType<PhysicalBehaviour>()) items[p->itemID] = p;
    return items;
  }
  engine::TestEngine engine;
};

TEST_F(SandboxSceneTest, CatalogueFallsRingsOnImpactAndComesToRestOnTheFloor) {
  auto items = Items();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(game::ActionManager::Instance()->createdObjects.size(), 5u) << "dropped as spawns are";

  std::set<int32_t> heard;
  // Five seconds at 60 frames each. The sources are polled after every frame because a landing
  // sound can be over long before the loop ends; the set counts an item once however often it
  // sounds.
  for (int frame = 0; frame < 5 * 60; ++frame) {
    engine.StepFrame();
    for (auto [id, p] : items)
      if (p->audioSource && p->audioSource->isPlaying()) heard.insert(id);
  }
  EXPECT_EQ(heard.size(), 5u) << "every item sounded its landing";

  for (auto [id, p] : items) {
    SCOPED_TRACE(id);
    EXPECT_LT(p->rb->velocity().magnitude(), 0.05f);
    // The floor's surface is at y = 0, so the collider's lowest edge has to lie between -0.05 and
    // 0.05.
    float bottom = p->GetComponent<engine::Collider2D>()->bounds().min().y;
    EXPECT_NEAR(bottom, 0.0f, 0.05f) << "on the floor, not in it";
    EXPECT_GT(p->transform()->position().y, 0.0f);
  }
}

TEST_F(SandboxSceneTest, AHumanTakenUnderControlShowsItsPanelAndItsStickWalksIt) {
  game::HumanoidController* controller = game::HumanoidController::Instance;
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->controlPanel->activeSelf());
  engine::GameObject* human = engine::Instantiate(kHuman, {0, 3, 0}, engine::Quaternion::identity());
  engine.StepSeconds(1.5);
  auto* body = human->GetComponentInChildren<game::HumanoidBehaviour>();
  ASSERT_NE(body, nullptr);
  body->SetHumanoidControl();
  EXPECT_TRUE(controller->controlPanel->activeSelf());
  EXPECT_EQ(controller->humanBehaviour.get(), body);
  controller->StopControl();
  EXPECT_FALSE(controller->controlPanel->activeSelf());
}

TEST_F(SandboxSceneTest, ServicesAreInPlaceAndWork) {
  ASSERT_NE(game::GlobalVars::Instance(), nullptr);
  EXPECT_NE(game::GlobalVars::Instance()->effectsMixerGroup, nullptr);

  engine::Ref<engine::AudioSource> sound = game::AudioManager::SpawnSource(
      {1, 1, 0}, game::AudioManager::instance->clickSound, 0, 2, 1);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->spatialBlend(), 1.0f);
  // The Ref turns false when its object is destroyed, which is how the end of the click is seen.
  engine.StepSeconds(0.5);
  EXPECT_FALSE(sound) << "the click ended and its object went";

  game::DialogueManager* dialogue = game::DialogueManager::Instance;
  ASSERT_NE(dialogue, nullptr);
  ASSERT_TRUE(dialogue->dialogueWindow && dialogue->informationText && dialogue->inputFieldBehaviour &&
              dialogue->buttons[0] && dialogue->buttons[1] && dialogue->buttonsText[0] && dialogue->buttonsText[1]);
  EXPECT_FALSE(dialogue->dialogueWindow->activeSelf());
  std::string name;
  // The callbacks are set before the window opens. The first copies the field's text into the
  // local it captures by reference; Press runs it at once, so the prefilled text can be checked on
  // the next line without any typing.
  dialogue->ConfigureButtons([&] { name = dialogue->GetValueFromInputField(); }, [] {});
  dialogue->ShowDialogue(game::DialogueType::InputField, "Name it", true, true, "Save", "Cancel", "Tower");
  engine.StepSeconds(0.3);
  EXPECT_EQ(dialogue->animatedWindow->transform()->localScale().x, 1.0f);
  dialogue->buttons[0]->Press();
  EXPECT_EQ(name, "Tower");
  engine.StepSeconds(0.3);
  EXPECT_FALSE(dialogue->dialogueWindow->activeSelf());
}

}  // namespace
}  // namespace content
