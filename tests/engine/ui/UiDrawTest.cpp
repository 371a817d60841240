#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// Draws through the real pipeline into a 64 x 48 headless screen.
class UiDrawTest : public UiFixture {
 protected:
  void SetUp() override {
    if (!Graphics::initialized()) {
      WindowOptions o;
      o.headless = true;
      o.vsync = false;
      if (Status s = Graphics::Init(o); !s) GTEST_SKIP() << "no GL ES 3.0 context: " << s.error();
    }
    Graphics::SetResolution(64, 48);
    ScreenInfo::ClearSizeOverride();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = Color::black();
    engine.StepFrame();
  }
  Color32 PixelAt(int x, int y) {
    Graphics::BeginFrame();
    Graphics::RenderAllCameras();
    Graphics::Present();
    auto shot = Graphics::CaptureScreen();
    EXPECT_TRUE(shot.ok());
    return shot.ok() ? (*shot)->GetPixels32({x, y, 1, 1})[0] : Color32{};
  }
};

TEST_F(UiDrawTest, OverlayGraphicsDrawInScreenPixelsOverTheCamera) {
  EXPECT_EQ(canvas->rectTransform()->rect().size(), Vec2(64, 48));
  RectTransform* panel = Box("panel", nullptr, {-16, 0}, {16, 16});
  panel->GetComponent<Image>()->color = Color::red();
  EXPECT_EQ(PixelAt(16, 24), Color32(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(40, 24), Color32(0, 0, 0, 255));
  panel->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(PixelAt(16, 24), Color32(0, 0, 0, 255));
}

TEST_F(UiDrawTest, MasksClipTheirChildren) {
  RectTransform* mask = Box("mask", nullptr, {0, 0}, {20, 20}, false);
  mask->gameObject()->AddComponent<RectMask2D>();
  auto tex = Texture2D::Create(1, 1);
  ASSERT_TRUE(tex.ok());
  tex.value()->SetPixel(0, 0, Color::green());
  RectTransform* wide = Box("wide", mask->transform(), {}, {60, 10}, false);
  wide->gameObject()->AddComponent<RawImage>()->texture = tex.value();
  EXPECT_EQ(PixelAt(32, 24), Color32(0, 255, 0, 255));
  EXPECT_EQ(PixelAt(4, 24), Color32(0, 0, 0, 255)) << "outside the mask";
}

// A cell scrolled out of its mask costs nothing to draw, while one reaching a pixel into
// the mask still shows that pixel.
TEST_F(UiDrawTest, GraphicsWhollyOutsideTheirMaskAreLeftOutAndOnesReachingInStillDraw) {
  RectTransform* mask = Box("mask", nullptr, {0, 0}, {20, 20}, false);
  mask->gameObject()->AddComponent<RectMask2D>();
  Box("inside", mask->transform(), {}, {8, 8})->GetComponent<Image>()->color = Color::red();
  PixelAt(0, 0);
  int alone = Graphics::lastFrameStats().vertices;
  RectTransform* cell = Box("cell", mask->transform(), {30, 0}, {8, 8});
  cell->GetComponent<Image>()->color = Color::green();
  PixelAt(0, 0);
  EXPECT_EQ(Graphics::lastFrameStats().vertices, alone) << "a cell wholly right of the mask";
  cell->SetAnchoredPosition({13, 0});  // from 9 to 17 right of the centre; the mask ends at 10
  EXPECT_EQ(PixelAt(32 + 9, 24), Color32(0, 255, 0, 255));
  EXPECT_EQ(PixelAt(32 + 10, 24), Color32(0, 0, 0, 255)) << "outside the mask";
  EXPECT_GT(Graphics::lastFrameStats().vertices, alone);
}

// Graphics of one texture share a call across others drawn between them only where they
// share no pixel with those: one lying over the other picture keeps its place on top.
TEST_F(UiDrawTest, AGraphicJoinsAnEarlierCallOfItsTextureOnlyPastGraphicsItDoesNotTouch) {
  Graphics::SetResolution(640, 480);
  engine.StepFrame();
  auto tex = Texture2D::Create(1, 1);
  ASSERT_TRUE(tex.ok());
  tex.value()->SetPixel(0, 0, Color::green());
  // Each bigger than a call's worth of pixels, so none shares a call with another texture.
  Box("first", nullptr, {-150, 0}, {200, 200})->GetComponent<Image>()->color = Color::red();
  Box("between", nullptr, {-50, 0}, {200, 200}, false)->gameObject()->AddComponent<RawImage>()->texture = tex.value();
  RectTransform* last = Box("last", nullptr, {50, 0}, {200, 200});
  last->GetComponent<Image>()->color = Color::blue();
  EXPECT_EQ(PixelAt(320, 240), Color32(0, 0, 255, 255)) << "the last over the one between";
  EXPECT_EQ(PixelAt(220, 240), Color32(0, 255, 0, 255)) << "the one between over the first";
  EXPECT_EQ(Graphics::lastFrameStats().drawCalls, 3);
  last->SetAnchoredPosition({250, 0});
  EXPECT_EQ(PixelAt(480, 240), Color32(0, 0, 255, 255));
  EXPECT_EQ(Graphics::lastFrameStats().drawCalls, 2) << "the last, apart, draws with the first";
}

TEST_F(UiDrawTest, TextDrawsItsGlyphs) {
  RectTransform* box = Box("label", nullptr, {}, {64, 48}, false);
  Text* t = box->gameObject()->AddComponent<Text>();
  t->text = "\u2588";  // a full block covers its cell
  t->fontSize = 32;
  t->alignment = TextAnchor::MiddleCenter;
  EXPECT_GT(PixelAt(32, 24).r, 200);
}

}  // namespace
}  // namespace engine
