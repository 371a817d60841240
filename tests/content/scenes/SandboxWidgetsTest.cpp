/*
 * Works the sandbox's windows and signs as a player would and checks that the game and the screen
 * follow: weather and daylight, tool hints, the autosave sign, the log window and the snow cloud.
 * The tests load the sandbox first, then find buttons by caption or widgets by object name, press
 * them and compare the state before and after. Values such as colours, angles and widths are
 * therefore read before the action that should change them.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/EnviromentSettings.h"
#include "game/scene/AutosaveManager.h"
#include "game/tools/SliderText.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

// Adds lookups for the environment window and a tap for widgets that are reached by component
// instead of by caption.
class SandboxWidgetsTest : public testing::HumanPlayFixture {
 protected:
  static engine::GameObject* Window() { return engine::GameObject::Find("Environment Window"); }
  // Searches again on every call, so the colour read is the current one. Null when no button has
  // that caption.
  static engine::Text* OpenerCaption() {
    engine::Button* opener = ButtonCaptioned("Environment");
    return opener ? opener->GetComponentInChildren<engine::Text>() : nullptr;
  }
  // Presses the centre of the widget's own rectangle, so the component has to sit on an object
  // with a RectTransform.
  void Tap(engine::Component* widget) {
    PressAt(Centre(widget->GetComponent<engine::RectTransform>()));
    ReleaseMouse();
  }
};

TEST_F(SandboxWidgetsTest, TheOpenerShowsTheWindowWhoseChoicesSetWeatherAndDaylight) {
  LoadSandbox();
  game::EnviromentSettings* environment = game::EnviromentSettings::Instance;
  ASSERT_NE(environment, nullptr);
  ASSERT_NE(OpenerCaption(), nullptr);
  // A copy of the colour while the window is closed, compared once with the window open and again
  // after it closes.
  engine::Color idle = OpenerCaption()->color;
  Press(ButtonCaptioned("Environment"));
  engine::Ref<engine::GameObject> window = Window();  // found while it shows
  ASSERT_TRUE(window);
  EXPECT_NE(OpenerCaption()->color, idle) << "the opener marks its open window";

  engine::GameObject* rain = engine::GameObject::Find("Rain");
  ASSERT_NE(rain, nullptr);
  ASSERT_NE(rain->GetComponent<engine::Toggle>(), nullptr);
  Tap(rain->GetComponent<engine::Toggle>());
  // The rain object has to be there before its active flag can be read.
  ASSERT_TRUE(environment->rain);
  EXPECT_TRUE(environment->rain->activeSelf());

  // A press at the track's left end dims the day to nothing; the readout follows.
  ASSERT_NE(engine::GameObject::Find("Daylight"), nullptr);
  auto* daylight = engine::GameObject::Find("Daylight")->GetComponent<engine::Slider>();
  ASSERT_NE(daylight, nullptr);
  auto corners = daylight->GetComponent<engine::RectTransform>()->GetWorldCorners();
  // One pixel inside the left edge, so the press still falls on the track: with the edge at x =
  // 400 it goes to 401. Halfway up keeps it clear of the top and bottom.
  PressAt({corners[0].x + 1, (corners[0].y + corners[2].y) / 2});
  ReleaseMouse();
  EXPECT_LT(daylight->value(), 5.0f);
  EXPECT_LT(environment->worldLight->intensity, 0.05f);
  // Formats the slider's actual value with the game's own function, so the test needn't know
  // exactly where the press put it.
  EXPECT_EQ(engine::GameObject::Find("Daylight Value")->GetComponent<engine::Text>()->text,
            game::SliderText::PlainDecimal(daylight->value()));

  Press(ButtonCaptioned("Close"));
  EXPECT_FALSE(window->activeSelf());
  EXPECT_EQ(OpenerCaption()->color, idle);
}

// A tool's hint reads in the middle of the open world: beside the spawn menu while it is
// open, in the screen's middle once the menu is hidden, and back beside it when it returns.
TEST_F(SandboxWidgetsTest, ToolHintsMoveToTheMiddleWhileTheSpawnMenuIsHidden) {
  LoadSandbox();
  Press(ButtonCaptioned("Pin"));
  engine::GameObject* hint = engine::GameObject::Find("Description Text");
  ASSERT_NE(hint, nullptr) << "shown for the chosen tool";
  auto* line = hint->GetComponent<engine::RectTransform>();
  engine::GameObject* panel = engine::GameObject::Find("Inventory");
  ASSERT_NE(panel, nullptr);
  // Corner 2 is the far corner from corner 0, so its x is the menu's right edge.
  float panelRight = panel->GetComponent<engine::RectTransform>()->GetWorldCorners()[2].x;
  float middle = engine::Graphics::screenWidth() / 2.0f;
  float beside = Centre(line).x;
  // The open world runs from the menu's right edge to the screen's. With a menu ending at 400 on a
  // screen 1280 wide, the hint centres on 840; with the menu hidden it would be 640.
  EXPECT_NEAR(beside, (panelRight + engine::Graphics::screenWidth()) / 2.0f, 2.0f) << "centred right of the menu";

  Press(ButtonCaptioned("Hide"));
  ASSERT_FALSE(panel->activeSelf());
  Press(ButtonCaptioned("Pin"));
  // The hint has to be showing before its place means anything.
  ASSERT_TRUE(hint->activeInHierarchy());
  EXPECT_NEAR(Centre(line).x, middle, 2.0f) << "in the screen's middle";

  Press(ButtonCaptioned("Items"));
  ASSERT_TRUE(panel->activeSelf());
  // Compared with the place measured at the start and not a computed one, which allows the tighter
  // half pixel.
  EXPECT_NEAR(Centre(line).x, beside, 0.5f) << "beside the menu again";
}

// A write of the autosave shows its sign with the turning dots, and the sign goes again.
TEST_F(SandboxWidgetsTest, AnAutosaveShowsItsTurningSignWhileItWrites) {
  LoadSandbox();
  game::AutosaveManager* autosave = game::AutosaveManager::Instance();
  ASSERT_NE(autosave, nullptr);
  ASSERT_TRUE(autosave->autosaveIcon) << "the scene gives the autosave its sign";
  // Switched on before the save, since the sign is shown as part of it.
  game::AutosaveManager::SetShowIndicator(true);
  ASSERT_TRUE(autosave->Save());
  engine::GameObject* sign = autosave->autosaveIcon->gameObject();
  engine::Transform* dots = sign->transform()->Find("Turning Dots");
  ASSERT_NE(dots, nullptr);
  // The angle before any time passes, so that 0.3 seconds of turning shows as a difference.
  float before = dots->eulerAngles().z;
  engine.StepSeconds(0.3);
  EXPECT_TRUE(sign->activeSelf());
  EXPECT_NE(dots->eulerAngles().z, before) << "the dots turn";
  // Counted on top of the 0.3 seconds already gone, so the sign has had its full duration and 0.8
  // seconds more.
  engine.StepSeconds(autosave->autosaveIconDuration + 0.5);
  EXPECT_FALSE(sign->activeSelf());
}

// The options' log window shows what the game logs while it is open.
TEST_F(SandboxWidgetsTest, TheLogWindowShowsWhatIsLoggedWhileItIsOpen) {
  LoadSandbox();
  Press(ButtonCaptioned("Options"));
  Press(ButtonCaptioned("Show log"));
  engine::Ref<engine::GameObject> log = engine::GameObject::Find("Log Window");
  ASSERT_TRUE(log);
  // Logged after the window opened, as it shows what is logged while open. The frame that follows
  // gives it time to take the line in.
  engine::Log::Info("a line for the log window");
  engine.StepFrame();
  auto* text = log->transform()->Find("Log View/Log Text")->GetComponent<engine::Text>();
  // Looks for the line within the text, so other logged lines around it don't matter.
  EXPECT_NE(text->text.find("a line for the log window"), std::string::npos);
  Press(ButtonCaptioned("Close", 0));
  EXPECT_FALSE(log->activeSelf());
}

// Snow is a cloud over the view; zoomed out, it widens with the view so it still fills it.
TEST_F(SandboxWidgetsTest, SnowWidensWithTheViewAsTheCameraZoomsOut) {
  LoadSandbox();
  game::EnviromentSettings* environment = game::EnviromentSettings::Instance;
  Press(ButtonCaptioned("Environment"));
  engine::Toggle* snow = nullptr;
  for (auto* toggle : engine::FindObjectsOfType<engine::Toggle>())
    if (toggle->gameObject()->name == "Snow") snow = toggle;
  ASSERT_NE(snow, nullptr);
  Tap(snow);
  Press(ButtonCaptioned("Close"));
  // Checked after the window closed: the snow must not depend on the window staying open.
  ASSERT_TRUE(environment->snow && environment->snow->activeInHierarchy());
  auto* cloud = environment->snow->GetComponent<engine::ParticleSystem>();
  engine::Camera* camera = game::CameraMovement::mainCamera.get();
  // The orthographic size is half the view's height, so the width is twice the size times the
  // aspect: size 5 at 16:9 gives about 17.8. As a lambda it uses the camera's size at each call,
  // before and after the zoom.
  auto viewWidth = [&] { return 2 * camera->orthographicSize * camera->aspect(); };
  float width = cloud->shape.scale.x;
  ASSERT_GE(width, viewWidth()) << "the cloud covers the view";
  // The middle of a 1280 x 720 view, where the wheel is to act on the world.
  engine::Input::InjectMouseMove({640, 360});
  for (int i = 0; i < 6; ++i) {
    engine::Input::InjectMouseWheel({0, -3});
    engine.StepFrames(2);
  }
  // Lets the zoom and the cloud catch up before they are measured.
  engine.StepSeconds(1);
  // Makes sure the view really grew; otherwise the last check could hold with the old cloud.
  ASSERT_GT(camera->orthographicSize, 8.0f) << "zoomed well out";
  EXPECT_GT(cloud->shape.scale.x, width) << "the snow widened";
  EXPECT_GE(cloud->shape.scale.x, viewWidth()) << "and still covers the view";
}

}  // namespace
}  // namespace content
