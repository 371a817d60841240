/*
 * Lights a white sprite with global, point and freeform lights and reads single pixels of the
 * result. Since the sprite is white, a pixel shows the light's colour times its intensity
 * directly. A scene without lights draws at full brightness, so tests that need darkness first add
 * a global light of intensity 0. The light buffer scale is shared by all lights and is set back to
 * 1 after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

// A white lit sprite over the whole 4 x 4 unit view; one unit is 8 pixels.
class LightDraw : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    wall = AddSprite(Solid(32, 32, Color::white()), {0, 0, 0});
  }
  void TearDown() override { Light2D::SetLightBufferScale(1.0f); }
  static Light2D* AddLight(Light2DType type, Vec3 at = {}, Color c = Color::white(), float intensity = 1.0f) {
    GameObject* go = GameObject::Create("Light");
    go->transform()->SetPosition(at);
    auto* l = go->AddComponent<Light2D>();
    l->lightType = type;
    l->color = c;
    l->intensity = intensity;
    return l;
  }
  SpriteRenderer* wall = nullptr;
};

TEST_F(LightDraw, WithoutLightsLitSpritesLookUnlitAndGlobalLightsTintThem) {
  EXPECT_EQ(At(Draw(), 16, 16), Color32(255, 255, 255, 255));
  // One light is enough to end the full-brightness default: the sprite now gets 255 in red, about
  // 255 * 0.5 = 128 in green and 0 in blue.
  Light2D* sun = AddLight(Light2DType::Global, {}, {1.0f, 0.5f, 0.0f}, 1.0f);
  Color32 tinted = At(Draw(), 16, 16);
  EXPECT_EQ(tinted.r, 255);
  EXPECT_NEAR(tinted.g, 128, 2);
  EXPECT_EQ(tinted.b, 0);
  sun->intensity = 0.5f;
  EXPECT_NEAR(At(Draw(), 16, 16).r, 128, 2);
  Object::DestroyImmediate(sun->gameObject());
  EXPECT_EQ(At(Draw(), 16, 16), Color32(255, 255, 255, 255));  // back to plain
}

TEST_F(LightDraw, PointLightFadesFromInnerToOuterRadius) {
  AddLight(Light2DType::Global, {}, Color::white(), 0.0f);  // darkness around it
  Light2D* lamp = AddLight(Light2DType::Point, {0, 0, 0}, Color::white(), 1.0f);
  // In pixels from the centre (16, 16) the light is full up to 4 and gone from 12 on. So (19, 16)
  // is fully lit, (24, 16) lies about halfway through the fade, and (16, 30) is beyond it.
  lamp->pointLightInnerRadius = 0.5f;
  lamp->pointLightOuterRadius = 1.5f;
  auto img = Draw();
  EXPECT_GE(At(img, 16, 16).r, 250);
  EXPECT_GE(At(img, 19, 16).r, 250);  // inside the inner radius
  int mid = At(img, 24, 16).r;        // one unit out
  EXPECT_GT(mid, 5);
  EXPECT_LT(mid, 200);
  EXPECT_EQ(At(img, 16, 30).r, 0);  // past the outer radius
  EXPECT_EQ(At(img, 1, 1).r, 0);

  // Reversed radii draw as if given in order; a half-size buffer keeps the picture.
  lamp->pointLightInnerRadius = 1.5f;
  lamp->pointLightOuterRadius = 0.5f;
  // The accessors give the smaller radius as the inner one, whichever field holds it.
  EXPECT_FLOAT_EQ(lamp->innerRadius(), 0.5f);
  EXPECT_FLOAT_EQ(lamp->outerRadius(), 1.5f);
  Light2D::SetLightBufferScale(0.5f);
  auto reversed = Draw();
  EXPECT_GE(At(reversed, 16, 16).r, 250);
  // The half-size buffer samples the fade more coarsely, so this pixel gets a wide tolerance while
  // the full and dark ones stay strict.
  EXPECT_NEAR(At(reversed, 24, 16).r, mid, 40);
  EXPECT_EQ(At(reversed, 16, 30).r, 0);

  lamp->color = Color::red();
  lamp->intensity = 0.5f;
  Color32 red = At(Draw(), 16, 16);
  EXPECT_NEAR(red.r, 128, 3);
  EXPECT_EQ(red.g, 0);
  lamp->SetEnabled(false);
  EXPECT_EQ(At(Draw(), 16, 16).r, 0);
}

TEST_F(LightDraw, FreeformLightFillsItsConcavePath) {
  AddLight(Light2DType::Global, {}, Color::white(), 0.0f);
  // The path is relative to the light, so the L covers pixels 12 to 28 across and 8 to 24 up, with
  // 20 to 28 by 16 to 24 cut out. Pixel (22, 20) lies inside the convex hull of the path, so a
  // fill that ignored the concave corner would light it.
  Light2D* shape = AddLight(Light2DType::Freeform, {0.5f, 0, 0}, Color::green());
  // An L: the square (-1, -1)..(1, 1) without its top-right quarter, moved by 0.5 in x.
  std::vector<Vec3> path{{-1, -1, 0}, {1, -1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}};
  shape->SetShapePath(path);
  auto img = Draw();
  EXPECT_EQ(At(img, 14, 12), kGreen);  // bottom-left quarter (x -0.25, y -0.5)
  EXPECT_EQ(At(img, 14, 20), kGreen);  // top-left
  EXPECT_EQ(At(img, 22, 12), kGreen);  // bottom-right
  EXPECT_EQ(At(img, 22, 20), kBlack);  // the cut-out quarter
  EXPECT_EQ(At(img, 4, 16), kBlack);
}

TEST_F(LightDraw, UnlitSpritesIgnoreLightsAndBadValuesStaySafe) {
  wall->SetSharedMaterial(std::make_shared<Material>(Shader::spriteUnlit()));
  AddLight(Light2DType::Global, {}, Color::white(), 0.0f);
  float nan = std::numeric_limits<float>::quiet_NaN();
  Light2D* bad = AddLight(Light2DType::Point, {}, Color::white(), nan);
  bad->pointLightOuterRadius = nan;
  bad->falloffIntensity = -7.0f;
  std::vector<Vec3> noisy{{nan, 0, 0}, {0, 0, 0}};
  bad->SetShapePath(noisy);
  // The point with the NaN is dropped and the other one stays.
  EXPECT_EQ(bad->shapePath().size(), 1u);
  EXPECT_EQ(At(Draw(), 16, 16), Color32(255, 255, 255, 255));
  bad->lightType = Light2DType::Freeform;  // a one-point path draws nothing
  // Back on the lit material the sprite must be black: the global light gives nothing, and the NaN
  // intensity must not leak into the picture.
  wall->SetSharedMaterial(SpriteRenderer::defaultMaterial());
  EXPECT_EQ(At(Draw(), 16, 16).r, 0);
}

}  // namespace
}  // namespace engine
