/*
 * Wounds the arm of a spawned body and checks what the paint leaves behind, from single texels up
 * to whole neighbouring parts. Wounds go through CreateWound in world coordinates, and the results
 * are read back as texels of the arm's painted skin and of the bone picture beneath it. The later
 * tests cover the record of painted pixels, the mapping from world to picture coordinates, wounds
 * shared between parts, and the limit on bleeding particles. Wounds add up on the same textures,
 * so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/object/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Settings.h"

using namespace engine;

namespace game {
namespace {

// The weights add up to 1, so a grey keeps its own value and white gives 1. Alpha plays no part,
// which is why the tests check it separately.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The wound helpers act on the arm alone. The arm pointer is borrowed from the body and owns
// nothing.
class WoundBehaviourTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    // Gore has to be on before the body is spawned and wounded, because nearly every test here
    // expects paint.
    Settings::isGoreEnabled = true;
    b = SpawnBody({0, 3});
    arm = b.arm()->woundBehaviour.get();
  }
  // The arm is centred at (1.5, 3) and 1 unit wide: texel (x, y) has its centre here.
  static Vec2 Texel(int x, int y) { return {1.0f + (x + 0.5f) / kSize, 2.5f + (y + 0.5f) / kSize}; }
  // The default alphaLost of 0.55 is what the critical wound test relies on: one hit leaves 1 -
  // 0.55 = 0.45 of the skin's alpha. The radius is in texels, while the centre is converted to
  // world units.
  void Wound(int x, int y, Vec2 radius, WoundType type, float alphaLost = 0.55f) {
    arm->CreateWound(Texel(x, y), radius, type, false, nullptr, 0.2f, alphaLost, 1.0f);
  }
  // Reads the private painted copy, not the template's atlas, and looks the texture up on each
  // call, so it stays right after a rebuild.
  Color Skin(int x, int y) const { return arm->woundedTexture->GetPixel(x, y); }
  Color BonePx(int x, int y) const { return arm->paintedBoneTexture->GetPixel(x, y); }

  Body b;
  WoundBehaviour* arm = nullptr;
};

TEST_F(WoundBehaviourTest, PartsPaintPrivateCopiesShownOnFirstPaint) {
  ASSERT_TRUE(arm->woundedTexture);
  EXPECT_NE(arm->woundedTexture, arm->startTexture);
  EXPECT_EQ(arm->woundedTexture->width(), kSize);
  // The shades are the blood colour itself, then a lighter and a darker variant, in that order.
  ASSERT_EQ(arm->woundColorShades.size(), 3u);
  EXPECT_EQ(arm->woundColorShades[0], kBlood);
  EXPECT_GT(Luminance(arm->woundColorShades[1]), Luminance(kBlood));
  EXPECT_LT(Luminance(arm->woundColorShades[2]), Luminance(kBlood));
  auto* renderer = arm->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->sprite->texture(), arm->startTexture) << "the template's sprite until a wound";

  Wound(8, 8, {2, 2}, WoundType::Wound);
  EXPECT_EQ(renderer->sprite, arm->paintedSprite);
  EXPECT_EQ(arm->paintedSprite->texture(), arm->woundedTexture);
  EXPECT_EQ(Skin(8, 8).a, 1.0f);
  EXPECT_NEAR(Skin(8, 8).r, kBlood.r, 0.05f) << "the centre is blood coloured";
  // Texel 11 is three away from the centre at 8, and the radius is two.
  EXPECT_EQ(Skin(11, 8), kSkin) << "outside the radius";
  EXPECT_EQ(Luminance(arm->startTexture->GetPixel(8, 8)), Luminance(kSkin)) << "the atlas is untouched";
  EXPECT_EQ(arm->GetOriginalSkinPixel({8, 8}), kSkin);
}

TEST_F(WoundBehaviourTest, GoreOffPaintsNothing) {
  // Only the arm's own flag is cleared. The global setting stays on from SetUp, so the part's flag
  // alone must be enough to stop the painting.
  arm->isGoreEnabled = false;
  Wound(8, 8, {3, 3}, WoundType::Critical);
  EXPECT_TRUE(arm->paintedPixels.empty());
  EXPECT_EQ(Skin(8, 8), kSkin);
}

TEST_F(WoundBehaviourTest, AWoundOnTransparentSkinKeepsItTransparent) {
  arm->woundedTexture->SetPixel(8, 8, Color::clear());
  arm->woundedTexture->SetPixel(4, 4, Color::clear());
  arm->woundedTexture->SetPixel(6, 4, Color::clear());
  // A zero radius still paints the one texel under the centre.
  Wound(8, 8, {0, 0}, WoundType::Wound);
  EXPECT_EQ(Skin(8, 8).a, 0.0f);
  EXPECT_NEAR(Skin(8, 8).r, kBlood.r, 0.05f) << "the shade is painted there all the same";
  // Texel (5, 4) starts opaque, but its neighbours at x = 4 and x = 6 were cleared above.
  Wound(5, 4, {0, 0}, WoundType::Wound);
  EXPECT_EQ(Skin(5, 4).a, 0.0f) << "skin between two holes goes with the wound";
}

TEST_F(WoundBehaviourTest, CriticalWoundsThinTheSkinOverTheBoneOnceAndHoleItElsewhere) {
  Wound(8, 8, {0, 0}, WoundType::Critical);
  EXPECT_NEAR(Skin(8, 8).a, 0.45f, 0.01f);
  Color bone = BonePx(8, 8);
  EXPECT_EQ(bone.a, 1.0f);
  EXPECT_NE(bone, kBone) << "the skin mixed into the bone";
  EXPECT_GT(Luminance(bone), Luminance(kSkin)) << "mostly bone";
  ASSERT_EQ(arm->bone->paintedPixels.size(), 1u);

  // Only 0.45 of alpha is left, less than the 0.55 a hit takes, so the result must stop at 0 and
  // not go negative.
  Wound(8, 8, {0, 0}, WoundType::Critical);
  EXPECT_EQ(Skin(8, 8).a, 0.0f);
  EXPECT_EQ(BonePx(8, 8), bone) << "a bone pixel is painted once";
  EXPECT_EQ(arm->bone->paintedPixels.size(), 1u);

  Wound(0, 8, {0, 0}, WoundType::Critical);  // the bone picture has no pixel in column 0
  // With no bone to uncover, a single hit takes the alpha straight to 0 instead of to 0.45.
  EXPECT_EQ(Skin(0, 8).a, 0.0f);
}

TEST_F(WoundBehaviourTest, BurnsOnlyDarkenAndHeadForChar) {
  std::vector<float> lum;
  for (int i = 0; i < 30; ++i) {
    Wound(8, 8, {4, 4}, WoundType::Burn);
    Color c = Skin(7, 8);
    // A texel that has burnt through is left out, since only the colour of skin still present has
    // to get darker.
    if (c.a > 0.0f) lum.push_back(Luminance(c));
  }
  // With fewer than two samples the comparison below would check nothing.
  ASSERT_GE(lum.size(), 2u);
  for (size_t i = 1; i < lum.size(); ++i) EXPECT_LE(lum[i], lum[i - 1] + 1e-6f) << "burn " << i;
  EXPECT_LT(lum.back(), Luminance(kSkin) * 0.5f);
  // Texel 12 lies exactly on the radius of 4, and even thirty burns must leave it unchanged.
  EXPECT_EQ(Skin(12, 8), kSkin) << "the rim is too weak to char";
}

TEST_F(WoundBehaviourTest, DarkSkinBurnsThroughToTheBone) {
  // The skin is made almost black, with a luminance of about 0.03, so the burns start from skin
  // that is already charred.
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y) arm->woundedTexture->SetPixel(x, y, Color(0.05f, 0.02f, 0.02f, 1));
  int through = 0;
  for (int i = 0; i < 20; ++i) {
    Wound(8, 8, {1, 1}, WoundType::Burn);
    if (Skin(8, 8).a == 0.0f) ++through;
  }
  // The test asks only that the skin is gone after at least one of the twenty burns, not after
  // which one.
  EXPECT_GT(through, 0);
  EXPECT_NE(BonePx(8, 8), kBone) << "the bone under it is charred";
}

TEST_F(WoundBehaviourTest, PaintedPixelsAreRecordedOnceAndSurviveARebuild) {
  Wound(8, 8, {1, 1}, WoundType::Painting);
  size_t count = arm->paintedPixels.size();
  EXPECT_EQ(count, 5u) << "a plus of five";
  Wound(8, 8, {1, 1}, WoundType::Zombie);
  EXPECT_EQ(arm->paintedPixels.size(), count);

  // A new, smaller picture: the record keeps its entries and is marked anew.
  auto small = Picture(kSkin);
  auto sprite = Sprite::Create(small->texture(), Rect(0, 0, 10, 10), {0.5f, 0.5f}, kSize);
  arm->GetComponent<SpriteRenderer>()->sprite = sprite;
  // The rebuild takes its size from the sprite the renderer holds now, so the sprite must be
  // replaced first.
  arm->CreateTextures();
  EXPECT_EQ(arm->woundedTexture->width(), 10);
  // Texel (8, 8) was recorded before the rebuild and still fits the 10-wide picture, so it must
  // count as a duplicate.
  arm->AddPaintedPixel({8, 8});
  arm->AddPaintedPixel({12, 1});  // outside the new picture
  EXPECT_EQ(arm->paintedPixels.size(), count);
  arm->AddPaintedPixel({1, 1});
  EXPECT_EQ(arm->paintedPixels.size(), count + 1);
  arm->ClearPaintedPixels();
  EXPECT_TRUE(arm->paintedPixels.empty());
  // Clearing must also drop the per-pixel marks, or (1, 1) would be refused as already recorded.
  arm->AddPaintedPixel({1, 1});
  EXPECT_EQ(arm->paintedPixels.size(), 1u);
}

TEST_F(WoundBehaviourTest, PixelPositionFollowsTheMovedTurnedAndMirroredPart) {
  // For the turned case, the world point is (-0.5, 0.25) from the part's centre. Turning that back
  // by 90 degrees gives (0.25, 0.5), and adding the half-unit offset gives uv (0.75, 1).
  struct Case {
    Vec3 euler;
    float xScale;
    Vec2 world;
    Vec2 uv;
  } cases[] = {
      {{0, 0, 0}, 1, {1.5f, 3}, {0.5f, 0.5f}},
      {{0, 0, 0}, 1, {1.25f, 3.5f}, {0.25f, 1.0f}},
      {{0, 0, 90}, 1, {1.0f, 3.25f}, {0.75f, 1.0f}},  // turned left: the top faces -x
      {{0, 0, 0}, -1, {1.25f, 3.5f}, {0.75f, 1.0f}},  // mirrored
  };
  for (const Case& c : cases) {
    // Position, angle and scale are all set on each pass, so no case inherits the pose of the one
    // before.
    arm->transform()->SetPosition({1.5f, 3, 0});
    arm->transform()->SetEulerAngles(c.euler);
    arm->transform()->SetLocalScale({c.xScale, 1, 1});
    Vec2 uv = arm->PixelPosition(c.world);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-4f) << c.euler.z << " " << c.xScale;
    EXPECT_NEAR(uv.y, c.uv.y, 1e-4f) << c.euler.z << " " << c.xScale;
  }
}

TEST_F(WoundBehaviourTest, MultiWoundsPaintEveryPartNearTheSpot) {
  // Between the arm (right edge 2) and the hand (left edge 2.5).
  arm->CreateWound({2.25f, 3}, {8, 2}, WoundType::Wound, true, nullptr, 0.3f, 0.55f, 1.0f);
  WoundBehaviour* hand = b.hand()->woundBehaviour.get();
  WoundBehaviour* torso = b.torso()->woundBehaviour.get();
  EXPECT_FALSE(arm->paintedPixels.empty());
  EXPECT_FALSE(hand->paintedPixels.empty());
  EXPECT_TRUE(torso->paintedPixels.empty());

  std::vector<Ref<GameObject>> ignored{hand->gameObject()};
  // The first wound painted the hand, so its record must be emptied before the next check can mean
  // anything.
  hand->ClearPaintedPixels();
  hand->CreateWound({2.25f, 3}, {8, 2}, WoundType::Wound, true, &ignored, 0.3f, 0.55f, 1.0f);
  EXPECT_TRUE(hand->paintedPixels.empty()) << "the ignored part, even the one asked";
}

TEST_F(WoundBehaviourTest, APartKeepsAtMostFourBleedingParticles) {
  auto* drop = Templates::CreateRoot("WoundBehaviourTest.Drop");
  drop->AddComponent<ParticleSystem>();
  arm->woundParticle = drop;
  // Six are requested, two more than a part may hold.
  for (int i = 0; i < 6; ++i) arm->CreateParticle({1.5f, 3, 0}, {1, 0}, 0);
  EXPECT_EQ(arm->currentBleedingParticles, WoundBehaviour::MaxBleedingParticles);
  EXPECT_EQ(arm->transform()->children().size(), 1u + 4u) << "the bone and four drops";
  auto* source = b.blood->FindSource(b.arm());
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->particles.size(), 4u);
  EXPECT_FLOAT_EQ(source->rate, 0) << "particles alone do not bleed";

  // Stopping the bleeding also resets the arm's count. The last check therefore starts below the
  // limit, and only the empty blood supply can refuse the particle.
  b.blood->StopBleedingFromPart(b.arm());
  EXPECT_EQ(arm->currentBleedingParticles, 0);
  b.blood->_blood = 0;
  arm->CreateParticle({1.5f, 3, 0}, {}, 30);
  EXPECT_EQ(arm->currentBleedingParticles, 0) << "a body without blood sheds none";
}

}  // namespace
}  // namespace game
