#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/catalogue/Grenades.h"
#include "content/catalogue/Liquids.h"
#include "content/catalogue/MaterialProps.h"
#include "content/catalogue/Vehicles.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/ItemCatalogue.h"
#include "game/items/devices/LiquidContainer.h"
#include "game/masking/NineSliceByTransform.h"
#include "game/masking/ShockWaveShaderDriver.h"
#include "game/tools/ResizeTool.h"
#include "game/tools/Resizer.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec4;
using game::PhysicalBehaviour;

// The real sandbox: a plank the player stretches with the resize gizmo keeps its painted
// rim, and a nuclear blast sweeps a ring across the screen.
class StretchedPropsAndBlastRingTest : public testing::HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandbox();
  }
  // The renderers of what the nuclear blast leaves in the air: its cloud and its rings.
  static std::vector<engine::Renderer*> BlastRenderers() {
    std::vector<engine::Renderer*> found;
    for (engine::Renderer* r : engine::FindObjectsOfType<engine::Renderer>()) {
      const std::string& root = r->transform()->root()->gameObject()->name;
      if (root.starts_with("Mushroom Cloud") || root.starts_with("Shockwave")) found.push_back(r);
    }
    return found;
  }
  // Brightness of each pixel the blast alone gives the frame as it stands, drawn over
  // black with the rest of the world hidden and without post effects; pixels the
  // interface covers read -1.
  static std::vector<float> BlastOnlyPixels() {
    engine::Camera* camera = engine::Camera::main();
    std::vector<engine::Renderer*> blast = BlastRenderers();
    std::vector<engine::Renderer*> hidden;
    for (engine::Renderer* r : engine::FindObjectsOfType<engine::Renderer>())
      if (r->enabled() && std::find(blast.begin(), blast.end(), r) == blast.end()) {
        r->SetEnabled(false);
        hidden.push_back(r);
      }
    engine::CameraClearFlags clear = camera->clearFlags;
    engine::Color background = camera->backgroundColor;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color::black();
    bool effects = camera->postProcessing;
    camera->postProcessing = false;
    std::vector<engine::Color32> lit = DrawnPixels();
    for (engine::Renderer* r : blast) r->SetEnabled(false);
    std::vector<engine::Color32> dark = DrawnPixels();
    for (engine::Renderer* r : blast) r->SetEnabled(true);
    for (engine::Renderer* r : hidden) r->SetEnabled(true);
    camera->postProcessing = effects;
    camera->clearFlags = clear;
    camera->backgroundColor = background;
    std::vector<float> out(lit.size(), -1.0f);
    for (size_t i = 0; i < lit.size(); ++i)
      if (dark[i].r == 0 && dark[i].g == 0 && dark[i].b == 0)
        out[i] = std::max({lit[i].r, lit[i].g, lit[i].b}) / 255.0f;
    return out;
  }
  static std::vector<engine::Color32> DrawnPixels() {
    engine::Graphics::DrawFrame();
    auto shot = engine::Graphics::CaptureScreen();
    if (!shot.ok()) ADD_FAILURE() << shot.error();
    return shot.ok() ? (*shot)->GetPixels32() : std::vector<engine::Color32>{};
  }
  static engine::MaterialPropertyBlock BlockOf(const engine::Renderer* r) {
    engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    return block;
  }
  // Presses the gizmo's handle and drags it by `by` world units, a few frames at a time.
  void DragHandle(const game::ResizeTool* handle, Vec2 by) {
    Vec2 from = ToScreen(At(handle->transform())), to = ToScreen(At(handle->transform()) + by);
    PressAt(from);
    for (int i = 1; i <= 12; ++i) {
      engine::Input::InjectMouseMove(from + (to - from) * (static_cast<float>(i) / 12));
      engine.StepFrame();
    }
    ReleaseMouse();
  }
  // Resizes what lies at `tap` with the gizmo of its "Resize" entry: the sideways handle
  // dragged `wider` units, then the upward one `taller`.
  void ResizeWithGizmo(Vec2 tap, float wider, float taller) {
    ChooseFromMenu(tap, "Resize");
    auto resizers = engine::FindObjectsOfType<game::Resizer>(true);
    ASSERT_EQ(resizers.size(), 1u);
    for (int axis = 0; axis < 2; ++axis)
      for (const auto& tool : resizers[0]->resizeTools)
        if (tool && tool->axis == axis) DragHandle(tool.get(), axis == 0 ? Vec2{wider, 0} : Vec2{0, taller});
  }
};

TEST_F(StretchedPropsAndBlastRingTest, AStretchedPlankKeepsItsRimThin) {
  PhysicalBehaviour* plank = SpawnAt(kFirstMaterialPropId, {0, 1});  // "Plank", 64 x 8 pixels
  ASSERT_NE(plank, nullptr);
  engine.StepSeconds(1.5);
  auto* look = plank->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(plank->GetComponent<game::NineSliceByTransform>(), nullptr);
  EXPECT_EQ(look->sharedMaterial()->shader()->name, game::NineSliceByTransform::kShaderName);
  EXPECT_EQ(look->drawMode, engine::SpriteDrawMode::Simple);

  ChooseFromMenu(At(plank->transform()), "Resize");
  auto resizers = engine::FindObjectsOfType<game::Resizer>(true);
  ASSERT_EQ(resizers.size(), 1u);
  ASSERT_FALSE(resizers[0]->resizeTools.empty());
  const game::ResizeTool* sideways = nullptr;
  for (const auto& tool : resizers[0]->resizeTools)
    if (tool && tool->axis == 0) sideways = tool.get();
  ASSERT_NE(sideways, nullptr);
  DragHandle(sideways, {3, 0});
  engine.StepFrames(2);
  float stretch = plank->transform()->localScale().x;
  ASSERT_GT(stretch, 1.5f) << "the handle stretched the plank";
  EXPECT_NEAR(plank->transform()->localScale().y, 1.0f, 1e-3);

  // The shader gets the stretch and the rim as shares of the unstretched sprite, so the
  // 2-pixel rim stays 2 pixels long on the plank's ends instead of growing with it.
  engine::MaterialPropertyBlock block = BlockOf(look);
  Vec4 scale = block.GetVector("_Scale");
  EXPECT_NEAR(scale.x, stretch, 1e-3);
  Vec4 border = block.GetVector("_BorderNorm");
  EXPECT_NEAR(border.x, 2.0f / 64, 1e-5);
  EXPECT_NEAR(border.y, 2.0f / 8, 1e-5);
  EXPECT_EQ(look->sprite->border(), (Vec4{2, 2, 2, 2}));
  auto shot = engine::Graphics::Screenshot("stretched_plank.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
}

// A frame stretched tall and wide keeps its bars as thin as they are painted: a ball put
// inside rests on the bottom bar's painted top, not higher up inside a stretched bar.
TEST_F(StretchedPropsAndBlastRingTest, AStretchedFrameKeepsItsBarsThinAndHoldsABallInside) {
  PhysicalBehaviour* frame = SpawnAt(kSteelFrameId, {0, 1.5f});  // 48 x 48 pixels, 4-pixel bars
  ASSERT_NE(frame, nullptr);
  engine.StepSeconds(1.5);
  engine::Vec3 bottomBar = frame->transform()->TransformPoint({0, -22.0f / 32, 0});  // the middle is open
  ResizeWithGizmo({bottomBar.x, bottomBar.y}, 1.5f, 2);
  engine::Vec3 scale = frame->transform()->localScale();
  ASSERT_GT(scale.x, 1.5f);
  ASSERT_GT(scale.y, 2.0f);
  engine.StepSeconds(1.5);

  int32_t cannonball = 0;
  for (const auto& item : game::ItemCatalogue::Items())
    if (item->itemName == "Cannonball") cannonball = item->itemId;
  PhysicalBehaviour* ball = SpawnAt(cannonball, At(frame->transform()));  // 14 pixels across
  ASSERT_NE(ball, nullptr);
  engine.StepSeconds(2);
  const float px = 1.0f / 32;
  Vec2 centre = At(frame->transform()), rest = At(ball->transform());
  float bottomBarTop = centre.y - 24 * px * scale.y + 4 * px;
  EXPECT_NEAR(rest.y - 7 * px, bottomBarTop, 0.04f) << "on a bar 4 pixels thick";
  EXPECT_LT(std::fabs(rest.x - centre.x), 24 * px * scale.x - 4 * px) << "between the side bars";
  auto shot = engine::Graphics::Screenshot("stretched_frame.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
}

// A flask stretched wide and tall still shows its state in letters of the usual size,
// beneath it, not drawn out with the glass.
TEST_F(StretchedPropsAndBlastRingTest, AStretchedFlasksStateReadsInLettersOfTheUsualSize) {
  PhysicalBehaviour* flask = SpawnAt(kFlaskId, {0, 1.5f});
  ASSERT_NE(flask, nullptr);
  engine.StepSeconds(1.5);
  auto* container = flask->GetComponent<game::LiquidContainer>();
  ASSERT_NE(container, nullptr);
  auto drawnSize = [&] {  // along the label's own sides, however the flask stands
    auto c = container->stateText->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return Vec2{(c[3] - c[0]).magnitude(), (c[1] - c[0]).magnitude()};
  };
  Vec2 before = drawnSize();
  ResizeWithGizmo(At(flask->transform()), 1, 1.5f);
  engine::Vec3 scale = flask->transform()->localScale();
  ASSERT_GT(scale.x, 1.5f);
  ASSERT_GT(scale.y, 1.5f);
  engine.StepFrames(2);
  Vec2 after = drawnSize();
  EXPECT_NEAR(after.x, before.x, before.x * 0.01f);
  EXPECT_NEAR(after.y, before.y, before.y * 0.01f);
  engine::Vec3 label = flask->transform()->InverseTransformPoint(container->stateText->transform()->position());
  EXPECT_LT(label.y, flask->GetComponent<engine::SpriteRenderer>()->sprite->bounds().min().y)
      << "still beneath the glass";
}

// A tank stretched with the gizmo keeps its turret on its mount, where the resized hull puts
// it, for as long as the gizmo stays on it.
TEST_F(StretchedPropsAndBlastRingTest, AResizedTankKeepsItsTurretOnItsMount) {
  PhysicalBehaviour* hull = SpawnAt(kTankId, {0, 1});
  ASSERT_NE(hull, nullptr);
  engine.StepSeconds(1.5);
  engine::Transform* turret = hull->transform()->Find("Turret");
  ASSERT_NE(turret, nullptr);
  // In the hull's own space, which the resize scales.
  Vec2 mount = hull->transform()->InverseTransformPoint(turret->position());

  ResizeWithGizmo(At(hull->transform()), 2, 1);
  ASSERT_GT(hull->transform()->localScale().x, 1.3f) << "the gizmo stretched the hull";
  ASSERT_GT(hull->transform()->localScale().y, 1.3f);
  for (int wait = 0; wait < 2; ++wait) {
    engine.StepSeconds(5);
    Vec2 now = hull->transform()->InverseTransformPoint(turret->position());
    EXPECT_NEAR(now.x, mount.x, 0.03f);
    EXPECT_NEAR(now.y, mount.y, 0.03f);
  }
}

TEST_F(StretchedPropsAndBlastRingTest, ANuclearBlastSweepsARingAcrossTheScreen) {
  PhysicalBehaviour* bomb = SpawnAt(kNuclearBombId, {0, 1});
  ASSERT_NE(bomb, nullptr);
  engine.StepSeconds(1.5);
  ChooseFromMenu(At(bomb->transform()), "Activate");
  engine::GameObject* ring = nullptr;
  for (int frame = 0; frame < 60 * 8 && !ring; ++frame) {
    engine.StepFrame();
    ring = engine::GameObject::Find("Screen Ring");
  }
  ASSERT_NE(ring, nullptr) << "the blast's shockwave carries the screen ring";
  auto* driver = ring->GetComponent<game::ShockWaveShaderDriver>();
  ASSERT_NE(driver, nullptr);
  auto* director = ring->GetComponent<engine::PlayableDirector>();
  ASSERT_NE(director, nullptr);
  ASSERT_EQ(director->GetGenericBinding(director->playableAsset->tracks.front().get()), driver)
      << "the copy's track drives the copy's driver";

  engine.StepSeconds(0.4);
  float early = BlockOf(driver->TargetRenderer()).GetFloat("_WaveDistanceFromCenter");
  // Centred on the blast as the shaken camera sees it this frame.
  Vec4 centre = BlockOf(driver->TargetRenderer()).GetVector("_RingSpawnPosition");
  engine::Vec3 blast = game::CameraMovement::mainCamera->WorldToViewportPoint(ring->transform()->parent()->position());
  EXPECT_NEAR(centre.x, std::clamp(blast.x, 0.0f, 1.0f), 0.02f);
  EXPECT_NEAR(centre.y, std::clamp(blast.y, 0.0f, 1.0f), 0.02f);
  auto shot = engine::Graphics::Screenshot("nuclear_screen_ring.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
  engine.StepSeconds(0.6);
  float later = BlockOf(driver->TargetRenderer()).GetFloat("_WaveDistanceFromCenter");
  EXPECT_GT(early, 0.0f) << "the ring is on the screen";
  EXPECT_GT(later, early + 0.3f) << "and grows";
}

// The blast lights the view with a glow that is brightest where it went off, fades softly
// towards its edges and dies away: no square of light, no hard line where the glow stops.
TEST_F(StretchedPropsAndBlastRingTest, TheNuclearFlashFadesSoftlyAtItsEdgesAndDiesAway) {
  PhysicalBehaviour* bomb = SpawnAt(kNuclearBombId, {0, 1});
  ASSERT_NE(bomb, nullptr);
  engine.StepSeconds(1.5);
  ChooseFromMenu(At(bomb->transform()), "Activate");
  for (int frame = 0; frame < 60 * 8 && BlastRenderers().empty(); ++frame) engine.StepFrame();
  ASSERT_FALSE(BlastRenderers().empty()) << "the bomb went off";
  const int width = engine::Graphics::screenWidth(), height = engine::Graphics::screenHeight();
  double stepped = 0;
  for (double after : {0.05, 0.4, 1.2, 3.5}) {
    SCOPED_TRACE(::testing::Message() << after << " s after the blast");
    engine.StepSeconds(after - stepped);
    stepped = after;
    std::vector<float> glow = BlastOnlyPixels();
    ASSERT_EQ(glow.size(), static_cast<size_t>(width * height));
    float steepest = 0, brightest = 0;
    for (int y = 0; y + 1 < height; ++y)
      for (int x = 0; x + 1 < width; ++x) {
        float here = glow[y * width + x];
        if (here < 0) continue;
        brightest = std::max(brightest, here);
        for (float next : {glow[y * width + x + 1], glow[(y + 1) * width + x]})
          if (next >= 0) steepest = std::max(steepest, std::fabs(next - here));
      }
    // A square particle's edge or a cut-off picture jumps by most of its brightness.
    EXPECT_LT(steepest, 0.1f) << "between two neighbouring pixels";
    if (after < 0.1) EXPECT_GT(brightest, 0.9f) << "the flash lights the view";
    if (after > 3) EXPECT_LT(brightest, 0.05f) << "the glow is gone";
  }
}

// While the blast's ring is out the camera draws through the screen copy, which bends the
// picture under the ring; once the ring is gone the camera draws plainly again.
TEST_F(StretchedPropsAndBlastRingTest, TheBlastsRingBendsThePictureUnderItWhileItIsOut) {
  PhysicalBehaviour* bomb = SpawnAt(kNuclearBombId, {0, 1});
  ASSERT_NE(bomb, nullptr);
  engine.StepSeconds(1.5);
  engine::Camera* camera = game::CameraMovement::mainCamera.get();
  EXPECT_EQ(camera->rendererIndex, 0) << "no copy of the screen before the blast";
  ChooseFromMenu(At(bomb->transform()), "Activate");
  engine::Ref<engine::GameObject> ring;
  for (int frame = 0; frame < 60 * 8 && !ring; ++frame) {
    engine.StepFrame();
    ring = engine::GameObject::Find("Screen Ring");
  }
  ASSERT_TRUE(ring);
  engine.StepSeconds(0.4);
  ASSERT_GT(ring->GetComponent<game::ShockWaveShaderDriver>()->GetWaveDistanceFromCenter(), 0.0f);
  EXPECT_EQ(camera->rendererIndex, 1) << "the ring asks for the screen copy";

  auto drawn = [] {
    engine::Graphics::DrawFrame();
    auto shot = engine::Graphics::CaptureScreen();
    EXPECT_TRUE(shot.ok()) << shot.error();
    return shot.ok() ? (*shot)->GetPixels32() : std::vector<engine::Color32>{};
  };
  std::vector<engine::Color32> bent = drawn();
  camera->rendererIndex = 0;
  std::vector<engine::Color32> plain = drawn();
  camera->rendererIndex = 1;
  ASSERT_EQ(bent.size(), plain.size());
  ASSERT_FALSE(bent.empty());
  size_t differ = 0;
  for (size_t i = 0; i < bent.size(); ++i)
    if (bent[i].r != plain[i].r || bent[i].g != plain[i].g || bent[i].b != plain[i].b) ++differ;
  EXPECT_GT(differ, 2000u) << "the picture under the ring moved";
  EXPECT_LT(differ, bent.size() / 2) << "and only there";

  for (int frame = 0; frame < 60 * 20 && ring; ++frame) engine.StepFrame();
  ASSERT_FALSE(ring) << "the shockwave passed";
  engine.StepFrame();
  EXPECT_EQ(camera->rendererIndex, 0) << "the plain renderer again";
}

}  // namespace
}  // namespace content
