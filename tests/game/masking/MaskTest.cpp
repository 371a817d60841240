/*
 * Checks how a mask feeds its material and how decals borrow that material. A mask creates its
 * material on the first GetMaterial call, which fixes the shader and writes the sprite's
 * rectangle; position, scale, angle and cut-off follow on each engine frame. Decals put the mask's
 * material on their renderer in ApplyMask and swap in an unmasked one when disabled. The final
 * test drives the property writers directly on a material of its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/masking/Mask.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MaskUtility.h"
#include "game/masking/MaskedSprite.h"

namespace game {
namespace {

using engine::Vec4;

// The property sheet is asked by id whether a value was written at all, which reading the value
// could not tell apart from a zero.
int Id(const char* name) { return engine::Shader::PropertyToID(name); }

// The test framework builds a new fixture for each test, so each one starts with its own engine.
class MaskTest : public ::testing::Test {
 protected:
  engine::TestEngine engine;

  // The rectangle is off the texture's origin and not square, so a swapped axis or a dropped
  // offset shows up. It runs from (2, 1) to (2 + 8, 1 + 4) = (10, 5), at 8 pixels per unit.
  static std::shared_ptr<engine::Sprite> MaskSprite() {
    auto tex = *engine::Texture2D::Create(16, 8);
    return engine::Sprite::Create(tex, engine::Rect(2, 1, 8, 4), {0.5f, 0.5f}, 8.0f);
  }
  // Sprite and type are set before anyone asks for the material, because the material takes both
  // when it is created.
  static Mask* MakeMask(MaskType type = MaskType::Hard_Inside_Lit) {
    auto* go = engine::GameObject::Create("Body");
    auto* m = go->AddComponent<Mask>();
    m->maskSprite = MaskSprite();
    m->maskType = type;
    return m;
  }
  // The component is already enabled when AddComponent returns, at which point it has no mask.
  // ApplyMask must therefore be called once the mask is assigned.
  static MaskedSprite* MakeDecal(Mask* mask, const std::string& name = "Decal") {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::SpriteRenderer>();
    auto* d = go->AddComponent<MaskedSprite>();
    d->Mask = mask;
    d->ApplyMask();
    return d;
  }
};

TEST_F(MaskTest, EveryMaskShaderAndDefaultMaterialExists) {
  for (int i = 0; i < kMaskTypeCount; ++i) {
    auto type = static_cast<MaskType>(i);
    for (bool multi : {false, true}) {
      auto& shader = (multi ? MaskMaterialHandler::MultiMaskShaders() : MaskMaterialHandler::MaskShaders())[i];
      ASSERT_TRUE(shader) << MaskMaterialHandler::ShaderName(type, multi);
      EXPECT_EQ(shader->name, MaskMaterialHandler::ShaderName(type, multi));
    }
    // Lit and unlit types alternate, so the odd indices are the unlit ones.
    EXPECT_EQ(MaskMaterialHandler::IsUnlit(type), i % 2 == 1);
  }
  EXPECT_EQ(MaskMaterialHandler::DefaultMaskMaterials()[0]->name, "Mask-Hard-Inside-Lit_Default");
  EXPECT_EQ(MaskMaterialHandler::DefaultMultiMaskMaterials()[7]->name, "MultiMask-Soft-Outside-Unlit_Default");
  EXPECT_EQ(MaskMaterialHandler::DefaultMultiMaskMaterials()[7]->shader()->name,
            "SpriteMasks/Multi/Sprite-MultiMask-Soft-Outside-Unlit");
  EXPECT_EQ(MaskMaterialHandler::DefaultLit()->shader(), engine::Shader::spriteLit());
  EXPECT_EQ(MaskMaterialHandler::DefaultUnlit()->name, "DefaultUnlit");
  EXPECT_EQ(MaskMaterialHandler::GetMaskInstance(MaskType::Soft_Inside_Unlit)->name,
            "SpriteMasks/Mono/Sprite-Mask-Soft-Inside-Unlit");
}

TEST_F(MaskTest, MaterialGetsSpriteOnCreationAndTransformEveryFrame) {
  Mask* mask = MakeMask();
  auto* t = mask->transform();
  t->SetPosition({1, 2, 3});
  t->SetLocalScale({2, 4, 1});
  t->SetEulerAngles({0, 0, -90});
  // This first call creates the material. The sprite's texture and rectangle are there at once,
  // but the transform is not written before a frame has run.
  auto& m = mask->GetMaterial();
  EXPECT_EQ(m->GetTexture("_MaskTex"), mask->maskSprite->texture());
  EXPECT_EQ(m->GetVector("_RectMin"), (Vec4{2, 1, 0, 0}));
  EXPECT_EQ(m->GetVector("_RectMax"), (Vec4{10, 5, 0, 0}));
  EXPECT_FALSE(m->sheet().Has(Id("_MaskPosition")));

  engine.StepFrame();
  Vec4 p = m->GetVector("_MaskPosition");
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  Vec4 s = m->GetVector("_MaskScale");
  // The written scale is the transform's scale divided by the sprite's 8 pixels per unit: 2 / 8 =
  // 0.25, 4 / 8 = 0.5 and 1 / 8 = 0.125.
  EXPECT_NEAR(s.x, 0.25f, 1e-5);
  EXPECT_NEAR(s.y, 0.5f, 1e-5);
  EXPECT_NEAR(s.z, 0.125f, 1e-5);
  // The angle of -90 degrees arrives as 270, about 4.712 radians, so it is never written as a
  // negative here.
  EXPECT_NEAR(m->GetFloat("_MaskAngle"), 270.0f * 3.14159265f / 180.0f, 1e-4);
  EXPECT_FLOAT_EQ(m->GetFloat("_AlphaCutoff"), 0.2f);

  // The sprite's rectangle is written only when the sprite is set, not per frame.
  m->SetVector("_RectMin", {7, 7, 0, 0});
  engine.StepFrame();
  EXPECT_EQ(m->GetVector("_RectMin"), (Vec4{7, 7, 0, 0}));
}

TEST_F(MaskTest, OnlyHardTypesReceiveTheCutoff) {
  for (int i = 0; i < kMaskTypeCount; ++i) {
    Mask* mask = MakeMask(static_cast<MaskType>(i));
    mask->alphaCutoff = 0.7f;
    auto& m = mask->GetMaterial();
    engine.StepFrame();
    // The four hard types come first in the enum. For a soft type the property must be missing
    // altogether, not merely hold another value.
    EXPECT_EQ(m->sheet().Has(Id("_AlphaCutoff")), i < 4) << "type " << i;
  }
}

TEST_F(MaskTest, NothingIsWrittenWithoutMaterialOrSprite) {
  Mask* noSprite = MakeMask();
  // The sprite is removed before GetMaterial, so the material is created without one and even the
  // transform is held back.
  noSprite->maskSprite = nullptr;
  auto& m = noSprite->GetMaterial();
  engine.StepFrame();
  EXPECT_TRUE(m->sheet().empty());

  // The sprite reaches a material made without one only through ForceUpdateMask.
  noSprite->ForceUpdateMask(MaskSprite());
  EXPECT_EQ(m->GetVector("_RectMax"), (Vec4{10, 5, 0, 0}));
  Mask* untouched = MakeMask();
  engine.StepFrame();
  // This mask has a sprite, but nobody asked for its material. A frame must not create one, and
  // material() only looks without creating.
  EXPECT_EQ(untouched->material(), nullptr);
}

TEST_F(MaskTest, DisablingZeroesTheScaleUntilTheNextFrame) {
  Mask* mask = MakeMask();
  auto& m = mask->GetMaterial();
  engine.StepFrame();
  mask->SetEnabled(false);
  EXPECT_EQ(m->GetVector("_MaskScale"), (Vec4{0, 0, 0, 0}));
  // A frame passes while the mask is disabled, to show that the per-frame update does not put the
  // old scale back.
  engine.StepFrame();
  EXPECT_EQ(m->GetVector("_MaskScale"), (Vec4{0, 0, 0, 0}));
  mask->SetEnabled(true);
  engine.StepFrame();
  EXPECT_NEAR(m->GetVector("_MaskScale").x, 1.0f / 8.0f, 1e-6);
}

TEST_F(MaskTest, DecalsOfOneMaskShareItsMaterialAndMasksNeverShare) {
  Mask* mask = MakeMask();
  MaskedSprite* a = MakeDecal(mask, "A");
  MaskedSprite* b = MakeDecal(mask, "B");
  ASSERT_TRUE(a->Renderer);
  EXPECT_EQ(a->Renderer->sharedMaterial(), mask->GetMaterial());
  EXPECT_EQ(b->Renderer->sharedMaterial(), a->Renderer->sharedMaterial());

  Mask* twin = MakeMask();
  // Same sprite and same type, yet the material must differ, because each mask writes its own
  // transform into it.
  twin->maskSprite = mask->maskSprite;
  EXPECT_NE(twin->GetMaterial(), mask->GetMaterial());
  // The copy is made after the original has its material, so copying must not carry that material
  // along.
  auto* copy = engine::GameObject::Create("Copy")->AddComponent<Mask>(*mask);
  EXPECT_NE(copy->GetMaterial(), mask->GetMaterial());

  auto shader = mask->GetMaterial()->shader();
  // The type is read only when the material is created; changing it later leaves the shader as it
  // was.
  mask->maskType = MaskType::Soft_Outside_Unlit;
  EXPECT_EQ(mask->GetMaterial()->shader(), shader);
}

TEST_F(MaskTest, DecalEnabledBeforeItsMaskKeepsItsOwnMaterial) {
  auto* go = engine::GameObject::Create("Decal");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  auto own = r->sharedMaterial();
  // Enabling without a mask must leave the renderer's material alone.
  auto* d = go->AddComponent<MaskedSprite>();
  EXPECT_EQ(r->sharedMaterial(), own);
  Mask* mask = MakeMask();
  d->Mask = mask;
  d->ApplyMask();
  EXPECT_EQ(r->sharedMaterial(), mask->GetMaterial());
}

TEST_F(MaskTest, DisablingADecalRestoresAnUnmaskedMaterial) {
  auto unmasked = std::make_shared<engine::Material>(engine::Shader::spriteUnlit());
  struct Case {
    int maskType;  // -1: no mask
    bool withUnmasked;
    std::shared_ptr<engine::Material> expected;
  };
  // Type 5 is unlit and type 4 is lit, so each falls back to the matching default. Without a mask
  // the unlit default is used, and a material set on the decal itself wins over the defaults.
  const Case cases[] = {
      {5, false, MaskMaterialHandler::DefaultUnlit()},
      {4, false, MaskMaterialHandler::DefaultLit()},
      {-1, false, MaskMaterialHandler::DefaultUnlit()},
      {4, true, unmasked},
  };
  for (const Case& c : cases) {
    Mask* mask = c.maskType >= 0 ? MakeMask(static_cast<MaskType>(c.maskType)) : nullptr;
    MaskedSprite* d = MakeDecal(mask);
    // Set after the mask was applied, so it must be read at the moment of disabling.
    if (c.withUnmasked) d->UnmaskedMaterial = unmasked;
    d->SetEnabled(false);
    EXPECT_EQ(d->Renderer->sharedMaterial(), c.expected) << "type " << c.maskType;
  }
  // Without a renderer nothing happens either way.
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<MaskedSprite>();
  bare->Mask = MakeMask();
  bare->SetEnabled(false);
  bare->SetEnabled(true);
  EXPECT_FALSE(bare->Renderer);
}

TEST(MaskUtilityTest, DirectWritersSetTheirProperty) {
  engine::Material m(engine::Shader::spriteUnlit());
  MaskUtility::SetDeg(&m, 180);
  EXPECT_NEAR(m.GetFloat("_MaskAngle"), 3.14159265f, 1e-5);
  MaskUtility::SetPosition(&m, engine::Vec2{3, 4});
  EXPECT_EQ(m.GetVector("_MaskPosition"), (Vec4{3, 4, 0, 0}));
  MaskUtility::SetScale(&m, engine::Vec2{0.5f, 2});
  EXPECT_EQ(m.GetVector("_MaskScale"), (Vec4{0.5f, 2, 0, 0}));
  auto sprite = engine::Sprite::Create(*engine::Texture2D::Create(4, 4), engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
  // This overload divides by the sprite's 4 pixels per unit: 2 / 4 = 0.5 and 8 / 4 = 2. The one
  // above writes the scale as given.
  MaskUtility::SetScale(&m, sprite.get(), engine::Vec2{2, 8});
  EXPECT_EQ(m.GetVector("_MaskScale"), (Vec4{0.5f, 2, 0, 0}));
  MaskUtility::SetSprite(nullptr, sprite.get());  // a null material is ignored
}

}  // namespace
}  // namespace game
