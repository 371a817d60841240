/*
 * Checks which material sprite shape renderers end up with when they are masked, by one mask or by
 * a group. Grouped masks share a material per mask type and texture, and a shape picks the group
 * through its own type and target sprite. Shapes and masks act when they are enabled or disabled,
 * so no engine frame is stepped here and the order of enabling is what the tests vary.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteShapeRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/masking/Mask.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MaskedSpriteShape.h"
#include "game/masking/MultiMask.h"
#include "game/masking/MultiMaskData.h"
#include "game/masking/MultiMaskHandler.h"
#include "game/masking/MultiMaskedSpriteShape.h"

namespace game {
namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

// The engine is declared first, so it exists before the textures are created and outlives them.
// The two textures have the same size and differ only in identity.
class MaskedShapesTest : public ::testing::Test {
 protected:
  engine::TestEngine engine;
  std::shared_ptr<engine::Texture2D> atlas = *engine::Texture2D::Create(16, 16);
  std::shared_ptr<engine::Texture2D> other = *engine::Texture2D::Create(16, 16);

  // Each call returns a new sprite, so a mask and a shape built on the same texture never hold the
  // same sprite object. A match between them must come from the texture.
  std::shared_ptr<engine::Sprite> SpriteOf(const std::shared_ptr<engine::Texture2D>& t) {
    return engine::Sprite::Create(t, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8.0f);
  }
  MultiMask* AddMask(const std::shared_ptr<engine::Texture2D>& t, MaskType type = MaskType::Soft_Inside_Lit) {
    auto* go = engine::GameObject::Create("Mask");
    // The object stays inactive while the fields are set, because the mask joins its group on
    // being enabled and needs its sprite and type by then.
    go->SetActive(false);
    auto* m = go->AddComponent<MultiMask>();
    m->maskSprite = SpriteOf(t);
    m->maskType = type;
    go->SetActive(true);
    return m;
  }
  // A shape renderer whose masked component is set up before it is enabled.
  template <typename Masked>
  std::pair<engine::SpriteShapeRenderer*, Masked*> Shape() {
    // The object is returned inactive. The caller sets the fields and then activates it.
    auto* go = engine::GameObject::Create("Shape");
    go->SetActive(false);
    auto* r = go->AddComponent<engine::SpriteShapeRenderer>();
    auto* masked = go->AddComponent<Masked>();
    return {r, masked};
  }
  // A shape renderer has two material slots, and masking must fill both alike.
  static Materials Both(const std::shared_ptr<engine::Material>& m) { return {m, m}; }
};

TEST_F(MaskedShapesTest, ASingleMaskedShapeGetsTheMaskMaterialInBothSlots) {
  auto* mask = engine::GameObject::Create("Body")->AddComponent<Mask>();
  mask->maskSprite = SpriteOf(atlas);
  mask->maskType = MaskType::Hard_Inside_Unlit;
  auto [r, masked] = Shape<MaskedSpriteShape>();
  masked->Mask = mask;
  r->gameObject()->SetActive(true);
  EXPECT_EQ(r->sharedMaterials(), Both(mask->GetMaterial()));
  masked->SetEnabled(false);
  EXPECT_EQ(r->sharedMaterials(), Both(MaskMaterialHandler::DefaultUnlit()));
}

// A multi-masked shape is clipped only by the masks of its target sprite's texture, and
// falls back to the type's default material without a target, before that texture has
// masks and after its last mask leaves.
TEST_F(MaskedShapesTest, AMultiMaskedShapeFollowsItsTargetTexturesData) {
  const auto& fallback = MaskMaterialHandler::DefaultMultiMaskMaterials()[static_cast<int>(MaskType::Soft_Inside_Lit)];
  // This shape never gets a target sprite and serves as the control: masks that come and go must
  // not affect it.
  auto [untargeted, noTarget] = Shape<MultiMaskedSpriteShape>();
  noTarget->MaskType = MaskType::Soft_Inside_Lit;
  untargeted->gameObject()->SetActive(true);
  auto [r, masked] = Shape<MultiMaskedSpriteShape>();
  masked->MaskType = MaskType::Soft_Inside_Lit;
  masked->targetSprite = SpriteOf(atlas);
  r->gameObject()->SetActive(true);
  EXPECT_EQ(r->sharedMaterials(), Both(fallback)) << "no masks on the target texture yet";
  EXPECT_EQ(untargeted->sharedMaterials(), Both(fallback));

  MultiMask* elsewhere = AddMask(other);
  // The first mask has the right type on the wrong texture, the second the right texture with the
  // wrong type. Each alone must fail to match.
  MultiMask* wrongType = AddMask(atlas, MaskType::Hard_Inside_Lit);
  EXPECT_EQ(r->sharedMaterials(), Both(fallback)) << "masks of another texture or type do not clip it";
  MultiMask* onTarget = AddMask(atlas);
  auto material = onTarget->MultiMaskData()->Material();
  // The shape was enabled before this mask existed, so the new group has to reach shapes that are
  // already waiting.
  EXPECT_EQ(r->sharedMaterials(), Both(material));
  EXPECT_EQ(untargeted->sharedMaterials(), Both(fallback));
  EXPECT_EQ(MultiMaskHandler::GetTargetMaterial(MaskType::Soft_Inside_Lit, atlas), material);
  EXPECT_EQ(MultiMaskHandler::GetTargetMaterial(MaskType::Soft_Inside_Lit, nullptr), fallback);

  // A shape enabled after the masks finds the material at once.
  auto [late, lateMasked] = Shape<MultiMaskedSpriteShape>();
  lateMasked->MaskType = MaskType::Soft_Inside_Lit;
  // Another new sprite on the same atlas, so the lookup has to go by texture here too.
  lateMasked->targetSprite = SpriteOf(atlas);
  late->gameObject()->SetActive(true);
  EXPECT_EQ(late->sharedMaterials(), Both(material));

  elsewhere->SetEnabled(false);
  EXPECT_EQ(r->sharedMaterials(), Both(material)) << "another texture's data leaving changes nothing";
  // This was the only mask of its type on the atlas, so its group is now empty. The remaining
  // atlas mask has another type and cannot keep the group alive.
  onTarget->SetEnabled(false);
  EXPECT_EQ(r->sharedMaterials(), Both(fallback));
  EXPECT_EQ(MultiMaskHandler::GetTargetMaterial(MaskType::Soft_Inside_Lit, atlas), fallback);

  masked->SetEnabled(false);
  // A disabled shape gets the plain lit default, not the masked fallback it shows while enabled
  // without masks.
  EXPECT_EQ(r->sharedMaterials(), Both(MaskMaterialHandler::DefaultLit()));
  // This mask matches the shape's type and texture, so only its being disabled keeps the material
  // from changing.
  AddMask(atlas);
  EXPECT_EQ(r->sharedMaterials(), Both(MaskMaterialHandler::DefaultLit())) << "a disabled shape is left alone";
  wrongType->SetEnabled(false);
}

}  // namespace
}  // namespace game
