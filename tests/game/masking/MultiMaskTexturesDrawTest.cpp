#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "game/masking/MultiMask.h"
#include "game/masking/MultiMaskHandler.h"
#include "game/masking/MultiMaskedSprite.h"
#include "tests/engine/render/SceneFixture.h"

namespace game {
namespace {

using engine::Color;

using MultiMaskTexturesDrawTest = engine::SceneTest;

// Two masks whose sprites lie in two different textures, one unit square each, left and
// right of the centre: a decal of their type is clipped by both, not only by the masks
// of the texture that came first.
TEST_F(MultiMaskTexturesDrawTest, ADecalIsClippedByTheMasksOfEveryTexture) {
  std::vector<MultiMask*> masks;
  for (float x : {-1.0f, 1.0f}) {
    auto* m = engine::GameObject::Create("Mask")->AddComponent<MultiMask>();
    m->maskType = MaskType::Hard_Inside_Unlit;
    m->maskSprite = engine::Sprite::Create(Solid(8, 8, Color::white()), engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, kPpu);
    m->transform()->SetPosition({x, 0, 0});
    m->SetEnabled(false);
    m->SetEnabled(true);
    masks.push_back(m);
  }
  engine::SpriteRenderer* decal = AddSprite(Solid(32, 32, Color::red()), {0, 0, 0});
  auto* masked = decal->gameObject()->AddComponent<MultiMaskedSprite>();
  masked->MaskType = MaskType::Hard_Inside_Unlit;
  masked->SetEnabled(false);
  masked->SetEnabled(true);
  ASSERT_EQ(decal->sharedMaterials().size(), 2u);
  engine.StepFrame();
  auto out = Draw();
  EXPECT_EQ(At(out, 8, 16), kRed) << "inside the first texture's mask";
  EXPECT_EQ(At(out, 24, 16), kRed) << "inside the second texture's mask";
  EXPECT_EQ(At(out, 16, 26).r, 0) << "outside both";

  // With the first texture's mask gone only the second clips; the decal is not drawn
  // unclipped by a leftover pass.
  masks[0]->SetEnabled(false);
  engine.StepFrame();
  auto after = Draw();
  EXPECT_EQ(At(after, 8, 16).r, 0);
  EXPECT_EQ(At(after, 24, 16), kRed);
}

}  // namespace
}  // namespace game
