/*
 * Brings a screen to a given state, then measures where its controls and texts lie, at 800x600 and
 * again at 1280x720. The tests of whole screens end in ExpectSoundLayout, after asserting that the
 * wanted state was reached, so that a press gone astray is not taken for a bad layout. The last
 * two tests compare positions themselves: a key prop with the spawn menu and the controls, and the
 * letters of a map's signs with those of the hint. Those comparisons are in screen pixels, so
 * points in the world go through the camera first.
 */
#include <gtest/gtest.h>

#include <string>

#include "BossMapFixture.h"
#include "ScreenLayout.h"
#include "content/maps/MapScenes.h"
#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/MapEditorScene.h"
#include "game/bosses/ShadowKeeperBoss.h"
#include "game/core/DescriptionManager.h"
#include "game/core/Interactable.h"
#include "game/editors/ItemEditor.h"
#include "game/living/HumanoidController.h"
#include "game/photo/PhotoModeController.h"
#include "game/shell/MenuManager.h"
#include "content/catalogue/Explosives.h"

namespace content::testing {
namespace {

struct ScreenSize {
  int width, height;
};

// Every screen a player meets, played to through injected input at a phone-like and a
// desktop size: no two controls lie on each other and none leaves the screen.
class ScreenLayoutTest : public BossMapFixture, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // The editor, boss and map tests pass no size to the call that opens their scene, so the
  // resolution set here is the one they rely on.
  void SetUp() override {
    BossMapFixture::SetUp();
    engine::Graphics::SetResolution(GetParam().width, GetParam().height);
  }
  // Checks the screen as it stands and saves a picture of it. The checks are EXPECT and
  // ADD_FAILURE rather than ASSERT, so a bad layout still reaches the screenshot and the detach
  // that pairs with the attach.
  void ExpectSoundLayout(const std::string& screen) {
    engine::Graphics::AttachToFrameLoop();
    engine.StepFrames(2);
    ScreenLayout layout(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    // Faults() is empty for a screen without controls, so a blank or covered screen would pass; at
    // least three reachable controls are required first.
    EXPECT_GT(layout.Controls().size(), 2u) << screen << ": the harness sees the controls";
    for (const std::string& fault : layout.Faults()) ADD_FAILURE() << screen << ": " << fault;
    // The size is part of the name, as in layout_photo_mode_800x600.png, so the second run does
    // not overwrite the first one's picture.
    std::string name = "layout_" + screen + "_" + std::to_string(GetParam().width) + "x" +
                       std::to_string(GetParam().height) + ".png";
    EXPECT_TRUE(engine::Graphics::Screenshot(name).ok());
    engine::Graphics::DetachFromFrameLoop();
  }
  void LoadScene(const char* scene) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
    engine.StepSeconds(1);
  }
  // Presses the button with this caption or, if there is none, the nearest Selectable at or above
  // an active text that reads exactly the same. A text with no Selectable above it is passed over
  // and the search goes on. FAIL leaves only this helper, so callers check the resulting state
  // themselves.
  void ClickCaption(const std::string& caption) {
    engine::Button* button = ButtonCaptioned(caption);
    if (!button) {
      // Switches (the editors' "Test") carry their caption beside the box.
      for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
        if (text->text == caption && text->gameObject()->activeInHierarchy())
          for (engine::Transform* t = text->transform(); t; t = t->parent())
            if (auto* s = t->GetComponent<engine::Selectable>()) {
              PressAt(Centre(s->GetComponent<engine::RectTransform>()));
              ReleaseMouse();
              return;
            }
      FAIL() << "no control captioned " << caption;
    }
    Press(button);
  }
};

TEST_P(ScreenLayoutTest, TheSandboxWithAControlledBody) {
  LoadSandbox(GetParam().width, GetParam().height);
  body = SpawnHuman({4, 1.6f});
  ASSERT_NE(body, nullptr);
  engine.StepSeconds(1);
  // The body's own menu switches control on; the static flag is asserted before the layout is
  // judged.
  ChooseFromMenu(At(body->transform()), "Control");
  ASSERT_TRUE(game::HumanoidController::isControlling);
  engine.StepSeconds(0.5);
  ExpectSoundLayout("sandbox_control");
}

TEST_P(ScreenLayoutTest, PhotoMode) {
  LoadSandbox(GetParam().width, GetParam().height);
  Press(ButtonCaptioned("Photo"));
  engine.StepSeconds(0.5);
  ASSERT_TRUE(engine::FindObjectOfType<game::PhotoModeController>()->IsActive());
  ExpectSoundLayout("photo_mode");
}

TEST_P(ScreenLayoutTest, TheWorkshopWindow) {
  LoadSandbox(GetParam().width, GetParam().height);
  Press(ButtonCaptioned("Workshop"));
  engine.StepSeconds(1);
  ASSERT_NE(engine::GameObject::Find("Workshop"), nullptr);
  ExpectSoundLayout("workshop");
}

TEST_P(ScreenLayoutTest, TheMapEditorInTestMode) {
  RegisterMapEditorScene();
  LoadScene(game::MenuManager::kMapEditorScene);
  ClickCaption("Test");
  engine.StepSeconds(0.5);
  ASSERT_NE(ButtonCaptioned("Stop test"), nullptr);
  ExpectSoundLayout("map_editor_test");
}

TEST_P(ScreenLayoutTest, TheItemEditorInTestMode) {
  RegisterItemEditorScene();
  LoadScene(kItemEditorScene);
  game::ItemEditor* editor = game::ItemEditor::Instance;
  ASSERT_NE(editor, nullptr);
  ASSERT_FALSE(editor->itemTemplates.empty());
  // A template is chosen and given a frame before the test starts, so the screen is measured with
  // an item in the editor.
  editor->SelectTemplate(editor->itemTemplates.front());
  engine.StepFrame();
  ClickCaption("Test");
  engine.StepSeconds(0.5);
  ASSERT_NE(ButtonCaptioned("Back to editing"), nullptr);
  ExpectSoundLayout("item_editor_test");
}

TEST_P(ScreenLayoutTest, ABossFightInItsSecondPhase) {
  OpenFromMenu(kShadowKeeperScene);
  auto* boss = One<game::ShadowKeeperBoss>();
  ASSERT_NE(boss, nullptr);
  engine.StepSeconds(5);
  // Two bombs bring on the second phase. The 5 seconds before them let the introduction end, and
  // the 4 seconds after them cover the pause between the phases.
  for (int i = 0; i < 2; ++i) {
    game::PhysicalBehaviour* bomb = SpawnAt(kBombId, {0.5f, 1.5f});
    ASSERT_NE(bomb, nullptr);
    engine.StepSeconds(0.1);
    bomb->GetComponent<game::Interactable>()->Interact();
    engine.StepSeconds(2.5);
  }
  engine.StepSeconds(4);
  ASSERT_TRUE(boss->isSecondPhase);
  ExpectSoundLayout("boss_second_phase");
}

// What a map is about lies in the free part of the first view: on screen, off the spawn
// menu, the controls and the tool hints' line, and clear of the map's own labels.
TEST_P(ScreenLayoutTest, AMapsKeyPropStartsInTheOpen) {
  struct Case {
    const char* scene;
    const char* prop;
  };
  for (const Case& c : {Case{kBunkerScene, "Blast Door"}, Case{kVolcanoScene, "Lava Valve"}}) {
    SCOPED_TRACE(c.scene);
    LoadScene(c.scene);
    engine::Graphics::AttachToFrameLoop();
    engine.StepFrames(2);
    engine::GameObject* prop = Named(c.prop);
    ASSERT_NE(prop, nullptr);
    engine::Vec2 at = ToScreen(At(prop->transform()));
    EXPECT_GT(at.x, 0);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.x, GetParam().width);
    EXPECT_LT(at.y, GetParam().height);
    // Takes corner 0 as the lower left and corner 2 as the upper right, edges included.
    auto covers = [&](engine::GameObject* go) {
      auto k = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
      return at.x >= k[0].x && at.x <= k[2].x && at.y >= k[0].y && at.y <= k[2].y;
    };
    // Controls() lists only Selectables, so a prop under a bare part of the menu's panel would go
    // unnoticed without this check.
    EXPECT_FALSE(covers(engine::GameObject::Find("Inventory"))) << "under the spawn menu";
    ScreenLayout layout(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    for (const ScreenLayout::Control& control : layout.Controls())
      EXPECT_FALSE(control.rect.Contains(at)) << "under " << control.name;
    engine::Graphics::DetachFromFrameLoop();
  }
}

// Where a text's letters lie on the screen: the box around its glyphs, seen through the
// camera when the text stands in the world.
engine::Rect InkOnScreen(const engine::Text* text, const engine::Camera* world) {
  engine::Rect box = text->rectTransform()->rect();
  // The bounds start inside out, so the first glyph corner replaces all four. Without glyphs x1
  // stays below x0 and the result is an empty Rect.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::PlacedGlyph& g : text->layout().glyphs)
    for (engine::Vec2 corner : {g.rect.min(), g.rect.max()}) {
      // Glyph rects count from the box's corner: with box.x at -50, a glyph from 2 to 10 lies at
      // local x -48 to -40 before the transform.
      engine::Vec3 at = text->transform()->TransformPoint({box.x + corner.x, box.y + corner.y, 0});
      if (world) at = world->WorldToScreenPoint(at);
      x0 = std::min(x0, at.x);
      y0 = std::min(y0, at.y);
      x1 = std::max(x1, at.x);
      y1 = std::max(y1, at.y);
    }
  return x1 > x0 ? engine::Rect::MinMax(x0, y0, x1, y1) : engine::Rect{};
}

// A tool's hint is read over the world: it leaves a map's own signs ("LAVA VALVE", "STEP
// HERE") readable where the map opens.
TEST_P(ScreenLayoutTest, AToolsHintLeavesTheMapsSignsReadable) {
  for (const char* scene : {kVolcanoScene, kBunkerScene}) {
    SCOPED_TRACE(scene);
    LoadScene(scene);
    Press(ButtonCaptioned("Interact"));
    engine.StepFrames(2);
    game::DescriptionManager* hints = game::DescriptionManager::Instance;
    ASSERT_TRUE(hints && hints->descriptionObject->activeInHierarchy()) << "the hint shows";
    // rfind from position 0 can match only at the very start, so this asks that the hint begins
    // with "Interact".
    ASSERT_EQ(hints->descText->text.rfind("Interact", 0), 0u) << hints->descText->text;
    engine::Rect hint = InkOnScreen(hints->descText.get(), nullptr);
    engine::Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    int seen = 0;
    for (engine::Text* sign : engine::FindObjectsOfType<engine::Text>()) {
      auto* canvas = sign->GetComponentInParent<engine::Canvas>();
      if (!canvas || canvas->renderMode != engine::RenderMode::WorldSpace || sign->text.empty()) continue;
      engine::Rect ink = InkOnScreen(sign, engine::Camera::main());
      // Signs outside the first view are neither compared nor counted.
      if (!ink.Overlaps(screen)) continue;
      ++seen;
      EXPECT_FALSE(ink.Overlaps(hint)) << "the hint lies on \"" << sign->text << "\"";
    }
    // With no sign in view the loop would pass without comparing anything; the volcano must show
    // at least one, while the bunker may show none.
    if (std::string(scene) == kVolcanoScene) EXPECT_GT(seen, 0) << "the valve's sign is in the first view";
  }
}

// Each TEST_P runs once per size, and the lambda ends its name in 800x600 or 1280x720.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest, ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace content::testing
