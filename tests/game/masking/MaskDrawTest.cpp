#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "game/masking/Mask.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MaskedSprite.h"
#include "game/masking/MultiMask.h"
#include "game/masking/MultiMaskedSprite.h"
#include "game/masking/NineSliceByTransform.h"
#include "game/masking/ShockWaveShaderDriver.h"
#include "tests/engine/render/SceneFixture.h"

namespace game {
namespace {

using engine::Color;
using engine::Color32;

// A mask of 2 x 2 world units at the origin whose left half is solid and whose right
// half is faint (alpha 0.1, under the default cut-off), clipping a red decal that covers
// the whole view. One unit is 8 pixels and the origin is pixel (16, 16).
class MaskDrawTest : public engine::SceneTest {
 protected:
  Mask* mask = nullptr;
  engine::SpriteRenderer* decal = nullptr;

  void SetUp() override {
    SceneTest::SetUp();
    if (!IsSkipped()) MakeMask();
  }

  void MakeMask() {
    auto maskTex = *engine::Texture2D::Create(16, 16);
    maskTex->SetFilterMode(engine::FilterMode::Point);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) maskTex->SetPixel(x, y, Color(1, 1, 1, x < 8 ? 1.0f : 0.1f));
    maskTex->Apply();
    mask = engine::GameObject::Create("Body")->AddComponent<Mask>();
    mask->maskSprite = engine::Sprite::Create(maskTex, engine::Rect(0, 0, 16, 16), {0.5f, 0.5f}, kPpu);
  }

  std::shared_ptr<engine::Texture2D> DrawDecal(MaskType type) {
    mask->maskType = type;
    decal = AddSprite(Solid(32, 32, Color::red()), {0, 0, 0}, {0.5f, 0.5f}, "Decal");
    auto* masked = decal->gameObject()->AddComponent<MaskedSprite>();
    masked->Mask = mask;
    masked->ApplyMask();
    engine.StepFrame();
    return Draw();
  }
};

TEST_F(MaskDrawTest, HardAndSoftMasksClipInsideAndOutside) {
  struct Case {
    MaskType type;
    uint8_t solidHalf, faintHalf, beyond;  // red channel at each place
  };
  const Case cases[] = {
      {MaskType::Hard_Inside_Unlit, 255, 0, 0},   {MaskType::Hard_Inside_Lit, 255, 0, 0},
      {MaskType::Hard_Outside_Unlit, 0, 255, 255}, {MaskType::Soft_Inside_Unlit, 255, 26, 0},
      {MaskType::Soft_Outside_Lit, 0, 230, 255},
  };
  for (const Case& c : cases) {
    // A fresh mask for each case: its material keeps the type it was made with.
    MakeMask();
    auto out = DrawDecal(c.type);
    engine::Object::DestroyImmediate(decal->gameObject());
    EXPECT_EQ(At(out, 12, 16).r, c.solidHalf) << "type " << static_cast<int>(c.type);
    EXPECT_NEAR(At(out, 20, 16).r, c.faintHalf, 2) << "type " << static_cast<int>(c.type);
    EXPECT_EQ(At(out, 3, 3).r, c.beyond) << "type " << static_cast<int>(c.type);
  }
}

TEST_F(MaskDrawTest, ClippingFollowsTheMaskThroughMovesAndTurns) {
  DrawDecal(MaskType::Hard_Inside_Unlit);
  // A quarter turn counter-clockwise puts the solid half below the centre.
  mask->transform()->SetEulerAngles({0, 0, 90});
  engine.StepFrame();
  auto turned = Draw();
  EXPECT_EQ(At(turned, 16, 12).r, 255);
  EXPECT_EQ(At(turned, 16, 20).r, 0);
  mask->transform()->SetEulerAngles({0, 0, 0});
  mask->transform()->SetPosition({-1, 0, 0});
  engine.StepFrame();
  auto moved = Draw();
  EXPECT_EQ(At(moved, 4, 16).r, 255);
  EXPECT_EQ(At(moved, 12, 16).r, 0);
  EXPECT_EQ(At(moved, 20, 16).r, 0);
}

TEST_F(MaskDrawTest, ADisabledMaskHidesWhatItClipsInside) {
  DrawDecal(MaskType::Hard_Inside_Unlit);
  mask->SetEnabled(false);
  engine.StepFrame();
  EXPECT_EQ(At(Draw(), 12, 16).r, 0);
}

using MultiMaskDrawTest = engine::SceneTest;

// Two masks cut from one atlas, one unit square each, left and right of the centre: one
// decal is clipped by both at once.
TEST_F(MultiMaskDrawTest, OneDecalIsClippedByEveryMaskOfItsType) {
  auto atlas = Solid(16, 16, Color::white());
  for (float x : {-1.0f, 1.0f}) {
    auto* m = engine::GameObject::Create("Mask")->AddComponent<MultiMask>();
    m->maskType = MaskType::Hard_Inside_Unlit;
    m->maskSprite = engine::Sprite::Create(atlas, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, kPpu);
    m->transform()->SetPosition({x, 0, 0});
    m->SetEnabled(false);
    m->SetEnabled(true);
  }
  engine::SpriteRenderer* decal = AddSprite(Solid(32, 32, Color::red()), {0, 0, 0});
  decal->gameObject()->AddComponent<MultiMaskedSprite>()->MaskType = MaskType::Hard_Inside_Unlit;
  decal->GetComponent<MultiMaskedSprite>()->SetEnabled(false);
  decal->GetComponent<MultiMaskedSprite>()->SetEnabled(true);
  engine.StepFrame();
  auto out = Draw();
  EXPECT_EQ(At(out, 8, 16), kRed);
  EXPECT_EQ(At(out, 24, 16), kRed);
  EXPECT_EQ(At(out, 16, 16).r, 0);
  EXPECT_EQ(At(out, 8, 26).r, 0);
}

using NineSliceDrawTest = engine::SceneTest;

// An 8-texel sprite with a 2-texel red frame around green, stretched three times wide:
// the frame stays 2 pixels thick instead of stretching to 6.
TEST_F(NineSliceDrawTest, BordersKeepTheirThicknessUnderScale) {
  auto tex = *engine::Texture2D::Create(8, 8);
  tex->SetFilterMode(engine::FilterMode::Point);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, x < 2 || x >= 6 || y < 2 || y >= 6 ? Color::red() : Color::green());
  tex->Apply();
  engine::SpriteRenderer* r = AddSprite(tex, {0, 0, 0});
  r->sprite = engine::Sprite::Create(tex, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, kPpu, {2, 2, 2, 2});
  r->transform()->SetLocalScale({3, 1, 1});
  MaskMaterialHandler::RegisterShaders();
  r->SetSharedMaterial(engine::Material::Create(NineSliceByTransform::kShaderName));
  r->gameObject()->AddComponent<NineSliceByTransform>();
  engine.StepFrame();
  auto out = Draw();
  // The sprite spans pixels 4..27 across and 12..19 up.
  EXPECT_EQ(At(out, 5, 16), kRed);
  EXPECT_EQ(At(out, 7, 16), kGreen);
  EXPECT_EQ(At(out, 16, 16), kGreen);
  EXPECT_EQ(At(out, 24, 16), kGreen);
  EXPECT_EQ(At(out, 26, 16), kRed);
  EXPECT_EQ(At(out, 16, 13), kRed);
}

// Nine-sliced sprites of their own textures and stretches, sharing one material: they draw
// in one call, each with its own values, and look as each drawn alone.
TEST_F(NineSliceDrawTest, StretchedSpritesOfOtherTexturesShareACallAndLookAsEachDrawnAlone) {
  MaskMaterialHandler::RegisterShaders();
  auto material = engine::Material::Create(NineSliceByTransform::kShaderName);
  std::vector<engine::SpriteRenderer*> sprites;
  for (int i = 0; i < 3; ++i) {
    auto tex = *engine::Texture2D::Create(8, 8);
    tex->SetFilterMode(engine::FilterMode::Point);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        tex->SetPixel(x, y, x < 2 || x >= 6 || y < 2 || y >= 6 ? engine::Color(1, 0.3f * i, 0, 1)
                                                               : engine::Color(0, 1, 0.2f * (x + y), 1));
    tex->Apply();
    engine::SpriteRenderer* r = AddSprite(tex, {-1.2f + 1.1f * static_cast<float>(i), -1.0f + 0.9f * i, 0});
    r->sprite = engine::Sprite::Create(tex, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, kPpu, {2, 1 + i * 1.0f, 2, 2});
    r->transform()->SetLocalScale({1.0f + 0.7f * i, 1.5f, 1});
    r->color = engine::Color(1, 1, 1 - 0.2f * i, 1);
    r->SetSharedMaterial(material);
    auto* slice = r->gameObject()->AddComponent<NineSliceByTransform>();
    slice->tileCenterX = i == 2;
    sprites.push_back(r);
  }
  engine.StepFrame();
  auto shared = Draw();
  EXPECT_EQ(engine::RenderPipeline::lastDrawCalls(), 1);
  for (engine::SpriteRenderer* r : sprites) r->material();
  auto alone = Draw();
  EXPECT_EQ(engine::RenderPipeline::lastDrawCalls(), 3);
  EXPECT_EQ(shared->GetPixels32(), alone->GetPixels32());
  auto pixels = shared->GetPixels32();
  EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](Color32 p) { return p.g > 200 && p.r == 0; }), 40);
}

using ShockWaveDrawTest = engine::SceneTest;

TEST_F(ShockWaveDrawTest, RingIsDrawnAtItsDistanceFromTheCentre) {
  engine::SpriteRenderer* r = AddSprite(Solid(32, 32, Color::red()), {0, 0, 0});
  MaskMaterialHandler::RegisterShaders();
  r->SetSharedMaterial(engine::Material::Create(ShockWaveShaderDriver::kShaderName));
  auto* d = r->gameObject()->AddComponent<ShockWaveShaderDriver>();
  d->SetTargetRenderer(r);
  d->SetRingSpawnUV({0.5f, 0.5f});
  d->SetWaveDistanceFromCenter(0.25f);
  d->TimelineEvaluate();
  auto out = Draw();
  EXPECT_GT(At(out, 24, 16).r, 100);
  EXPECT_GT(At(out, 16, 8).r, 100);
  EXPECT_EQ(At(out, 16, 16).r, 0);
  EXPECT_EQ(At(out, 30, 30).r, 0);
}

}  // namespace
}  // namespace game
