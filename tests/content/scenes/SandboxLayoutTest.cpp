/*
 * Plays the sandbox at two screen sizes and checks its layout and pointer handling, partly from
 * object state and partly from the pixels drawn. Helpers find a widget's middle or project a world
 * point, Pointer and Key inject the input and step frames, and Drawn captures the picture without
 * advancing the world. Colour checks compare captures with each other or ask for a broad tint, so
 * they name no exact colour. Several tests also save a screenshot for a person to look at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ActionManager.h"
#include "game/photo/PhotoModeController.h"
#include "game/scene/Inventory.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextMenu.h"
#include "game/scene/SpawnManager.h"
#include "game/scene/ItemCatalogue.h"
#include "content/catalogue/Humans.h"
#include "game/tools/DragCell.h"
#include "game/tools/ToolsManager.h"

namespace content {
namespace {

using engine::Vec2;

// The real sandbox drawn headless and played only through injected mouse and key input.
class SandboxLayoutTest : public ::testing::TestWithParam<Vec2> {
 protected:
  // The order matters: drawing starts first, the size is set before the scene lays itself out, and
  // the preference is stored before loading so that the scene finds it. The menu scene is
  // registered too, because Escape can lead there.
  void SetUp() override {
    engine::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(engine::Graphics::Init(options).ok());
    Vec2 size = GetParam();
    engine::Graphics::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
    engine::Graphics::AttachToFrameLoop();
    engine::Prefs::SetInt("Tutorial#0", 1);
    RegisterSandboxScene();
    RegisterMenuScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepSeconds(1);
  }
  void TearDown() override {
    // Injected input is shared by the whole program, so a key or button still held when a test
    // fails would otherwise reach the next one.
    engine::Input::Reset();
    engine::Graphics::DetachFromFrameLoop();
  }

  // Fatal assertions work only in functions that return nothing, so a missing object is recorded
  // as a failure and gives (0, 0), and the test goes on from there.
  static Vec2 Centre(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {};
    auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // For widgets already at hand, where a search by name could find another object with the same
  // name.
  static Vec2 Centre(engine::Component* c) {
    auto corners = c->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  static Vec2 ToScreen(Vec2 world) {
    engine::Vec3 s = game::CameraMovement::mainCamera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // The inverse of ToScreen for the current view. Both change with pan and zoom, so comparing
  // ToWorld before and after shows how far the view moved under one pixel.
  static Vec2 ToWorld(Vec2 screen) {
    engine::Vec3 w = game::CameraMovement::mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y};
  }
  // Without a button value the button stays as it was, so a press followed by plain moves is a
  // drag. Every call takes exactly one frame, which lets a test count the frames of a gesture.
  void Pointer(Vec2 screen, std::optional<bool> button = std::nullopt) {
    engine::Input::InjectMouseMove(screen);
    if (button) engine::Input::InjectMouseButton(0, *button);
    engine.StepFrame();
  }
  void Click(Vec2 screen) {
    Pointer(screen, true);
    Pointer(screen, false);
  }
  // The key is down for one frame and up for the next, so two calls in a row read as two separate
  // presses.
  void Key(engine::KeyCode key) {
    engine::Input::InjectKey(key, true);
    engine.StepFrame();
    engine::Input::InjectKey(key, false);
    engine.StepFrame();
  }
  // Skips empty slots and cells without an item. Returns null when no cell carries the name, for
  // instance when its page has not been built.
  game::DragCell* Cell(const std::string& name) const {
    for (const auto& cell : game::Inventory::Instance->spawnedCells)
      if (cell && cell->itemData && cell->itemData->itemName == name) return cell.get();
    return nullptr;
  }
  // The frame as it stands, drawn again without the world moving on.
  static std::shared_ptr<engine::Texture2D> Drawn() {
    // Two captures around a change can be compared pixel by pixel, as nothing has moved in
    // between. Null is returned after a failed capture.
    engine::Graphics::DrawFrame();
    auto shot = engine::Graphics::CaptureScreen();
    EXPECT_TRUE(shot.ok());
    return shot.ok() ? *shot : nullptr;
  }
  // The button whose caption reads `caption`.
  static engine::Button* Captioned(const std::string& caption) {
    // The same words may also stand in a heading, so a match counts only if the text is visible
    // and its parent is a button; otherwise the search goes on.
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
      if (text->text == caption && text->gameObject()->activeInHierarchy())
        if (engine::Transform* parent = text->transform()->parent())
          if (auto* button = parent->GetComponent<engine::Button>()) return button;
    ADD_FAILURE() << "no button " << caption;
    return nullptr;
  }
  static game::PhotoModeController* Photo() { return engine::FindObjectOfType<game::PhotoModeController>(); }
  // The scene may already hold objects of its own, so compare this with an earlier count and not
  // with zero.
  size_t Created() const { return game::ActionManager::Instance()->createdObjects.size(); }

  engine::TestEngine engine;
};

TEST_P(SandboxLayoutTest, ThePhotoButtonEntersPhotoModeAndTypingInTheSearchDoesNot) {
  ASSERT_NE(Photo(), nullptr);
  Click(Centre("Search"));
  for (const char* letter : {"l", "a", "m", "p"}) {
    engine::Input::InjectText(letter);
    // A real keyboard delivers both a character and a key, so both are injected: the text for the
    // field, the key for any shortcut. The letter is counted from A, so "l" becomes A + 11, which
    // relies on the letter keys having consecutive values.
    engine::KeyCode key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (letter[0] - 'a'));
    Key(key);
  }
  Key(engine::KeyCode::Return);
  EXPECT_FALSE(Photo()->IsActive()) << "P and Return went into the search field";

  Click(Centre("Photo"));
  engine.StepFrames(3);
  EXPECT_TRUE(Photo()->IsActive());
  EXPECT_FALSE(game::ToolsManager::Instance == nullptr);

  // Beside the test program, to look at: photo mode's controls at this size.
  engine.StepSeconds(0.5);
  Vec2 size = GetParam();
  // The size is part of the name, as in "photo_mode_controls_1280x720.png", so the runs do not
  // overwrite each other's picture.
  std::string name = "photo_mode_controls_" + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)) + ".png";
  EXPECT_TRUE(engine::Graphics::Screenshot(name).ok());
}

TEST_P(SandboxLayoutTest, EveryQuickDragFromACellSpawnsAlsoWhenReleasedOverTheMenu) {
  game::DragCell* cell = Cell("Wooden Ball");
  ASSERT_NE(cell, nullptr);
  Vec2 from = Centre(cell);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    size_t before = Created();
    Vec2 to = ToScreen({2.0f + i, 4});
    // Four frames in all: press, halfway, target, release. The targets move from x 2 to 4 over the
    // rounds, so the balls do not land in one place.
    Pointer(from, true);
    Pointer((from + to) * 0.5f);
    Pointer(to);
    Pointer(to, false);
    EXPECT_EQ(Created(), before + 1) << "a quick drag out";
  }
  size_t before = Created();
  Pointer(from, true);
  Pointer(ToScreen({3, 4}));
  // Goes out into the world first and then back to 60 pixels below the cell's middle, so the
  // release falls on the menu. The item must still be kept.
  Pointer(from + Vec2{0, -60});
  Pointer(from + Vec2{0, -60}, false);
  EXPECT_EQ(Created(), before + 1) << "dropped back over the menu";

  // Beside the test program, to look at: the spawn menu and the tool bar at this size.
  Vec2 size = GetParam();
  std::string name = "sandbox_controls_" + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)) + ".png";
  EXPECT_TRUE(engine::Graphics::Screenshot(name).ok());
}

// A human's menu holds more entries than a small screen: it stays inside the screen and
// scrolls, wherever the double tap lands.
TEST_P(SandboxLayoutTest, AHumansContextMenuStaysOnScreenAndScrolls) {
  Vec2 size = GetParam();
  game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(kHumanId));
  // Spawn takes its place from the pointer, so the move and its frame come before the call.
  Pointer(ToScreen({3, 1.6f}));
  game::SpawnManager::Instance->Spawn();
  engine.StepSeconds(1);
  auto* torso = engine::GameObject::Find("Torso");
  ASSERT_NE(torso, nullptr);
  engine::Vec3 at = torso->transform()->position();
  Vec2 tap = ToScreen({at.x, at.y});
  Click(tap);
  Click(tap);
  ASSERT_TRUE(game::ContextMenu::isContextOpened);
  engine.StepFrames(2);

  auto* frame = engine::GameObject::Find("Context Menu")->GetComponent<engine::RectTransform>();
  // Corner 0 is the lower left and corner 2 the upper right, so these two are enough to bound the
  // whole menu.
  auto corners = frame->GetWorldCorners();
  EXPECT_GE(corners[0].x, 0);
  EXPECT_GE(corners[0].y, 0);
  EXPECT_LE(corners[2].x, size.x);
  EXPECT_LE(corners[2].y, size.y);
  auto* entries = engine::GameObject::Find("Entries")->GetComponent<engine::RectTransform>();
  // A list that fits would have nowhere to scroll, and the wheel check below would say nothing.
  ASSERT_GT(entries->rect().height, frame->rect().height) << "more entries than fit: the list scrolls";

  // The wheel over the menu scrolls its list rather than zooming the world.
  float zoom = game::CameraMovement::mainCamera->orthographicSize;
  // The wheel acts on what lies under the pointer, so the pointer has to be over the menu before
  // it turns.
  Pointer(Centre(frame));
  engine::Input::InjectMouseWheel({0, -3});
  engine.StepFrames(3);
  EXPECT_GT(entries->anchoredPosition().y, 1.0f);
  // Exact equality is meant: the view must not zoom even slightly while the menu takes the wheel.
  EXPECT_EQ(game::CameraMovement::mainCamera->orthographicSize, zoom);

  std::string name = "sandbox_human_menu_" + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)) + ".png";
  EXPECT_TRUE(engine::Graphics::Screenshot(name).ok());
}

TEST_P(SandboxLayoutTest, TheWheelZoomsAboutThePointerAndNeverOpensAContextMenu) {
  Vec2 size = GetParam();
  // Well off the centre, at (896, 396) on a 1280 x 720 screen. Zooming about the centre (640, 360)
  // would shift the world point under the pointer, which the checks below would notice.
  Vec2 pointer{size.x * 0.7f, size.y * 0.55f};
  Pointer(pointer);
  Vec2 under = ToWorld(pointer);
  float zoom = game::CameraMovement::mainCamera->orthographicSize;
  for (int i = 0; i < 4; ++i) {
    engine::Input::InjectMouseWheel({0, 1});
    engine.StepFrame();
  }
  engine.StepFrames(3);
  // A smaller orthographic size shows less of the world, so this proves the view zoomed in;
  // without it, an unmoved point could just mean that nothing happened.
  EXPECT_LT(game::CameraMovement::mainCamera->orthographicSize, zoom);
  Vec2 now = ToWorld(pointer);
  EXPECT_NEAR(now.x, under.x, 0.05f);
  EXPECT_NEAR(now.y, under.y, 0.05f);

  // Fast turns over a body: the pinch the wheel makes is no press.
  engine::GameObject* lamp = nullptr;
  // No lamp is spawned here, so this needs one that the scene itself provides. The loop does not
  // stop early: with several, the last one is used.
  for (auto& made : game::ActionManager::Instance()->createdObjects)
    if (made && made->name.find("Lamp") != std::string::npos) lamp = made.get();
  ASSERT_NE(lamp, nullptr);
  engine::Vec3 at = lamp->transform()->position();
  Pointer(ToScreen({at.x, at.y}));
  for (int i = 0; i < 6; ++i) {
    // Turns run -1, 1, -1 and so on, three each way, so the zoom cancels out and the lamp stays
    // near the pointer. The second step leaves a frame without any wheel between turns.
    engine::Input::InjectMouseWheel({0, i % 2 ? 1.0f : -1.0f});
    engine.StepFrame();
    engine.StepFrame();
  }
  EXPECT_FALSE(game::ContextMenu::isContextOpened);
}

TEST_P(SandboxLayoutTest, EscapeLeavesForTheMenu) {
  // Nothing is open at this point, so a single Escape is enough to leave.
  Key(engine::KeyCode::Escape);
  engine.StepFrames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kMenuScene);
}

// The spawn menu marks the tab of the page it shows, and the mark moves with the page.
TEST_P(SandboxLayoutTest, TheSpawnMenuMarksTheTabOfThePageShown) {
  // A point of the tab's face beside its caption, with the pointer elsewhere.
  auto face = [&](const char* tab) {
    // Parks the pointer away from the tabs, so no hover tint gets into the sample.
    Pointer({GetParam().x * 0.7f, GetParam().y * 0.3f});
    auto corners = Captioned(tab)->GetComponent<engine::RectTransform>()->GetWorldCorners();
    std::shared_ptr<engine::Texture2D> shot = Drawn();
    // Three pixels in from the left edge at half height: on the tab's face, clear of the caption
    // in the middle.
    return engine::Color32(shot->GetPixel(static_cast<int>(corners[0].x) + 3, static_cast<int>((corners[0].y + corners[2].y) / 2)));
  };
  auto same = [](engine::Color32 a, engine::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  // The tab pressed last wears the pressed tint over its colour: nearer one than the other.
  auto distance = [](engine::Color32 a, engine::Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  engine::Color32 marked = face("Props"), plain = face("Explosives");
  ASSERT_FALSE(same(marked, plain)) << "the first page's tab stands out";
  // Two unmarked tabs look exactly alike, so this one colour can stand for unmarked in the checks
  // that follow.
  EXPECT_TRUE(same(face("Melee"), plain));
  Click(Centre(Captioned("Explosives")));
  engine.StepFrames(2);
  engine::Color32 chosen = face("Explosives");
  // The channel differences are added up. Say marked is (200, 160, 40) and plain (60, 60, 60): a
  // tinted (180, 144, 36) lies 40 from the first and 228 from the second, so it counts as marked.
  EXPECT_LT(distance(chosen, marked), distance(chosen, plain)) << "the chosen page's tab is marked";
  EXPECT_TRUE(same(face("Props"), plain)) << "and the first one no longer";

  // Search results are no page of a tab: while they show no tab is marked, and emptying the
  // field brings back the chosen page and its mark.
  Click(Centre("Search"));
  engine::Input::InjectText("a");
  Key(engine::KeyCode::A);
  for (const char* tab : {"Explosives", "Props", "Melee"}) EXPECT_TRUE(same(face(tab), plain)) << tab << " while searching";
  // One letter was typed, so one Backspace empties the field and ends the search.
  Key(engine::KeyCode::Backspace);
  chosen = face("Explosives");
  EXPECT_LT(distance(chosen, marked), distance(chosen, plain)) << "the chosen page's tab is marked again";
  EXPECT_TRUE(same(face("Props"), plain));
}

// A window covers what lies under it: none of the tool bar shows through the options, the
// statistics or the environment window.
TEST_P(SandboxLayoutTest, AWindowCoversTheToolBarUnderIt) {
  // The captions are pressed in order. The statistics window is reached through the options, so
  // its case has two presses and later needs two Escapes.
  struct Case {
    std::vector<const char*> presses;
    const char* window;
  };
  engine::Canvas* bar = engine::GameObject::Find("Tool Bar Canvas")->GetComponent<engine::Canvas>();
  for (const Case& c : {Case{{"Options"}, "Options Window"}, Case{{"Options", "Statistics"}, "Statistics Window"},
                        Case{{"Environment"}, "Environment Window"}}) {
    SCOPED_TRACE(c.window);
    for (const char* caption : c.presses) {
      Click(Centre(Captioned(caption)));
      engine.StepSeconds(0.5);
    }
    engine::GameObject* window = engine::GameObject::Find(c.window);
    ASSERT_TRUE(window && window->activeInHierarchy());
    // Takes the pointer off the controls, so no highlight is drawn around the buttons just
    // pressed.
    Pointer({1, 1});
    std::shared_ptr<engine::Texture2D> over = Drawn();
    // The two pictures differ only in the tool bar, so a pixel that changes is one where the bar
    // shows. It is switched back on at once for the cases that follow.
    bar->SetEnabled(false);
    std::shared_ptr<engine::Texture2D> without = Drawn();
    bar->SetEnabled(true);
    auto k = window->GetComponent<engine::RectTransform>()->GetWorldCorners();
    int inside = 0, showing = 0, barShows = 0;
    // Clamped to the picture, so a window reaching past the screen's edge does not cause reads
    // outside it.
    for (int y = std::max(0, static_cast<int>(k[0].y)); y < std::min(over->height(), static_cast<int>(k[2].y)); ++y)
      for (int x = std::max(0, static_cast<int>(k[0].x)); x < std::min(over->width(), static_cast<int>(k[2].x)); ++x) {
        ++inside;
        engine::Color32 a = over->GetPixel(x, y), b = without->GetPixel(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++showing;
      }
    // Samples every second pixel both ways, a quarter of the screen, which is plenty to tell that
    // the bar is drawn somewhere.
    for (int y = 0; y < over->height(); y += 2)
      for (int x = 0; x < over->width(); x += 2) {
        engine::Color32 a = over->GetPixel(x, y), b = without->GetPixel(x, y);
        barShows += a.r != b.r || a.g != b.g || a.b != b.b;
      }
    // These two guard the result below: an empty window area or a bar that is not drawn would also
    // give zero showing pixels.
    ASSERT_GT(inside, 1000);
    ASSERT_GT(barShows, 1000) << "the tool bar is drawn around the window";
    EXPECT_EQ(showing, 0) << "of " << inside << " pixels of the window show the tool bar";
    for (size_t i = 0; i < c.presses.size(); ++i) Key(engine::KeyCode::Escape);  // the topmost first
    engine.StepSeconds(0.5);
    // The next case starts from a clear screen; a window left open would cover its buttons.
    ASSERT_FALSE(window->activeInHierarchy());
  }
}

// Under the ground's strip lies soil as deep as the camera looks: zoomed out all the way and
// the view dragged down as far as it goes, the bottom of the view is earth, not the sky.
TEST_P(SandboxLayoutTest, TheViewDraggedUnderTheGroundShowsSoil) {
  Vec2 size = GetParam();
  Vec2 sky{size.x * 0.7f, size.y * 0.55f};
  Pointer(sky);
  for (int i = 0; i < 20; ++i) {
    engine::Input::InjectMouseWheel({0, -1});
    engine.StepFrame();
  }
  for (int drag = 0; drag < 3; ++drag) {
    Pointer({sky.x, size.y * 0.2f}, true);
    // Dragging upwards pulls the view down. The pointer climbs from 0.2 to 0.9 of the height in
    // ten steps of 0.07, on a 720 pixel screen from 144 to 648.
    for (int i = 1; i <= 10; ++i) Pointer({sky.x, size.y * (0.2f + 0.07f * static_cast<float>(i))});
    Pointer({sky.x, size.y * 0.9f}, false);
  }
  engine.StepFrames(3);
  // Screen point (0, 0) is the lower left corner. If the view had not gone this deep, the ground's
  // own strip could pass for the soil.
  ASSERT_LT(ToWorld({0, 0}).y, -5.0f) << "the view reaches well under the two-unit strip";
  std::shared_ptr<engine::Texture2D> shot = Drawn();
  int looked = 0, earth = 0;
  // Looks at a thin band along the bottom, about 43 pixels high on a 720 pixel screen, and only at
  // its right half, away from the left part of the screen.
  for (int y = 2; y < static_cast<int>(size.y * 0.06f); y += 2)
    for (int x = static_cast<int>(size.x * 0.45f); x < static_cast<int>(size.x * 0.95f); x += 4) {
      engine::Color c = shot->GetPixel(x, y);
      ++looked;
      // A pixel counts as earth when red clearly exceeds blue: (0.45, 0.30, 0.20) does, a sky blue
      // of (0.4, 0.6, 0.9) does not. The comparison adds 1 or 0.
      earth += c.r > c.b + 0.05f;
    }
  // Whole-number arithmetic with a strict comparison: of 1000 pixels looked at, at least 951 must
  // be earth.
  EXPECT_GT(earth, looked * 95 / 100) << "of " << looked << " pixels at the bottom are earth-coloured";
}

// Every test above runs once per size, so positions have to come from GetParam or from the
// widgets, not from fixed pixels of one screen.
INSTANTIATE_TEST_SUITE_P(Screens, SandboxLayoutTest, ::testing::Values(Vec2{1280, 720}, Vec2{800, 600}));

}  // namespace
}  // namespace content
