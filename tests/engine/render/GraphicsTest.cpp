/*
 * Runs the static Graphics frame cycle (BeginFrame, RenderAllCameras, Present) on a headless 64 by
 * 48 screen and reads the picture back with CaptureScreen or from a PNG file. The fixture starts
 * Graphics and takes the scene's camera off its texture, so what the camera draws lands on the
 * screen. What one test leaves on that screen is still there when the next begins. The last test
 * starts Graphics itself with a bad video driver, so it needs a process without a device.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Graphics.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

class GraphicsFrame : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // A skip raised in the base SetUp returns only from that function; without this check the rest
    // would still run for a skipped test.
    if (IsSkipped()) return;
    WindowOptions o;
    o.headless = true;
    ASSERT_TRUE(Graphics::Init(o).ok());
    Graphics::SetResolution(64, 48);
    camera->targetTexture = nullptr;
    camera->orthographicSize = 3.0f;  // 48 pixels tall: 8 pixels per unit
  }
};

TEST_F(GraphicsFrame, CamerasDrawToTheScreenAndTheLastFrameCanBeCaptured) {
  EXPECT_EQ(Graphics::screenWidth(), 64);
  EXPECT_EQ(Graphics::screenHeight(), 48);
  EXPECT_EQ(camera->pixelWidth(), 64);
  // The (0, 0) pivot puts the sprite's bottom-left corner on the world origin, which is pixel (32,
  // 24), so (36, 28) is inside it and (28, 20) is not.
  AddSprite(Solid(8, 8, Color::red()), {0, 0, 0}, {0, 0});
  Graphics::BeginFrame();
  Graphics::RenderAllCameras();
  Graphics::Present();
  EXPECT_GE(Graphics::lastFrameStats().drawCalls, 1);
  auto shot = Graphics::CaptureScreen();
  ASSERT_TRUE(shot.ok()) << shot.error();
  EXPECT_EQ((*shot)->width(), 64);
  EXPECT_EQ(At(*shot, 36, 28), kRed);
  EXPECT_EQ(At(*shot, 28, 20), kBlack);
}

TEST_F(GraphicsFrame, ScreenshotWritesTheLastFrameAsPng) {
  AddSprite(Solid(8, 8, Color::red()), {0, 0, 0}, {0, 0});
  Graphics::BeginFrame();
  Graphics::RenderAllCameras();
  Graphics::Present();
  auto path = engine.dataFolder() / "shot.png";
  Status s = Graphics::Screenshot(path.string());
  ASSERT_TRUE(s.ok()) << s.error();
  auto bytes = Files::ReadBytes(path);
  ASSERT_TRUE(bytes.ok());
  auto image = Texture2D::Decode(*bytes);
  ASSERT_TRUE(image.ok()) << image.error();
  EXPECT_EQ((*image)->width(), 64);
  EXPECT_EQ(At(*image, 36, 28), kRed);
  EXPECT_EQ(At(*image, 28, 20), kBlack);
  EXPECT_FALSE(Graphics::Screenshot((engine.dataFolder() / "no/such/folder/x.png").string()).ok());
}

TEST_F(GraphicsFrame, TheFrameLoopDrawsOnceAttached) {
  // The screen outlives each test; start from a black one, so an earlier test's red frame
  // cannot pass for this one's.
  camera->SetEnabled(false);
  Graphics::BeginFrame();
  Graphics::RenderAllCameras();
  Graphics::Present();
  camera->SetEnabled(true);
  SpriteRenderer* r = AddSprite(Solid(8, 8, Color::red()), {0, 0, 0}, {0, 0});
  engine.StepFrame();
  EXPECT_NE(At(*Graphics::CaptureScreen(), 36, 28), kRed);  // not attached: nothing drawn
  Graphics::AttachToFrameLoop();
  // A second attach must do no harm: the next frame still draws as usual.
  Graphics::AttachToFrameLoop();
  engine.StepFrame();
  EXPECT_EQ(At(*Graphics::CaptureScreen(), 36, 28), kRed);
  r->color = Color(0.5f, 1, 1, 1);
  engine.StepFrame();
  // Half of 255 is 127.5, hence the tolerance of 1. The new value also proves that the loop draws
  // afresh on each step.
  EXPECT_NEAR(At(*Graphics::CaptureScreen(), 36, 28).r, 128, 1);
  Graphics::DetachFromFrameLoop();
}

TEST_F(GraphicsFrame, AFrameWithoutCamerasIsBlack) {
  camera->SetEnabled(false);
  // Blue would show up if a disabled camera still cleared the screen.
  camera->backgroundColor = Color::blue();
  Graphics::BeginFrame();
  Graphics::RenderAllCameras();
  Graphics::Present();
  auto shot = Graphics::CaptureScreen();
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(At(*shot, 5, 5), kBlack);
}

TEST_F(GraphicsFrame, ViewportRectDrawsPartOfTheScreen) {
  // The rect is in fractions of the screen: this is the right half, 32 by 48 pixels, and the
  // camera's clear must stay inside it.
  camera->rect = {0.5f, 0, 0.5f, 1};
  camera->backgroundColor = Color::green();
  Graphics::BeginFrame();
  Graphics::RenderAllCameras();
  auto shot = *Graphics::CaptureScreen();
  EXPECT_EQ(At(shot, 10, 10), kBlack);
  EXPECT_EQ(At(shot, 50, 10), kGreen);
  EXPECT_FLOAT_EQ(camera->aspect(), 32.0f / 48.0f);
}

TEST_F(GraphicsFrame, FullscreenToggleIsKeptHeadless) {
  Graphics::SetFullscreen(true);
  EXPECT_TRUE(Graphics::fullscreen());
  Graphics::SetFullscreen(false);
  EXPECT_FALSE(Graphics::fullscreen());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(GraphicsStart, WithoutAUsableDisplayItDrawsOffscreenAfterAWarning) {
  if (GraphicsDevice::Get()) GTEST_SKIP() << "a device already exists in this process";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  LogCapture log;
  WindowOptions o;
  o.width = 40;
  o.height = 30;
  Status s = Graphics::Init(o);
  // Put back before the possible skip below, so that later SDL starts in this process do not
  // inherit the bad driver name.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!s) GTEST_SKIP() << "no GL ES 3.0 context: " << s.error();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "offscreen"));
  EXPECT_TRUE(GraphicsDevice::Get()->window().headless());
  EXPECT_EQ(Graphics::screenWidth(), 40);
  Graphics::Shutdown();
  EXPECT_FALSE(Graphics::initialized());
}

}  // namespace
}  // namespace engine
