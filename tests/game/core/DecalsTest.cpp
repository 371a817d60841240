/*
 * Tests how blood and wound decals are attached to masked surfaces, how many a receiver keeps, and
 * how clothes take decals and tears. The fixture makes a decal template whose sorting differs from
 * that of the surfaces, so a test can tell which of the two a placed decal follows. Placed decals
 * become children of their surface and are also listed in the action manager's debris, which is
 * why several tests look in both places. The cloth tests add a wearer on top, and the last test
 * lets particle hits place the decals.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/SandboxFixture.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/DecalReceiver.h"
#include "game/core/ParticleDecal.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/masking/Mask.h"
#include "game/masking/MaskedSprite.h"

using namespace engine;
using game::testing::SandboxFixture;

namespace game {
namespace {

// The last argument sets 8 pixels per unit, so an 8 x 8 sprite covers one world unit and an eighth
// of a unit is one texel. The tear tests depend on that.
std::shared_ptr<Sprite> SolidSprite(int w, int h, Color c = Color::white()) {
  auto tex = *Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tex->SetPixel(x, y, c);
  tex->Apply(false);
  return Sprite::Create(tex, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, 8.0f);
}

class DecalsTest : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    bodyLayer = SortingLayer::Add("DecalsTest.Bodies");
    decalLayer = SortingLayer::Add("DecalsTest.Effects");
    decal = Templates::CreateRoot("DecalsTest.Blood");
    auto* renderer = decal->AddComponent<SpriteRenderer>();
    renderer->sprite = SolidSprite(2, 2, Color::red());
    // Layer and order differ from those Surface uses, so a decal that keeps its template's sorting
    // is easy to recognise.
    renderer->SetSortingLayerID(decalLayer);
    renderer->sortingOrder = 40;
    decal->AddComponent<MaskedSprite>();
  }
  void TearDown() override {
    // The setting is static and would otherwise stay on for the tests that follow.
    Settings::isClothingDamage = false;
    SandboxFixture::TearDown();
  }

  // A masked surface drawn at `order` on the bodies' sorting layer.
  Mask* Surface(Vec2 at, int order, const std::string& name = "Surface") {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = SolidSprite(8, 8);
    renderer->sortingOrder = order;
    renderer->SetSortingLayerID(bodyLayer);
    auto* mask = go->AddComponent<Mask>();
    mask->maskSprite = renderer->sprite;
    mask->spriteRenderer = renderer;
    return mask;
  }
  bool InDebris(const Ref<GameObject>& go) const {
    auto& debris = actionManager->createdDebris;
    return std::find(debris.begin(), debris.end(), go) != debris.end();
  }

  int bodyLayer = 0;
  int decalLayer = 0;
  GameObject* decal = nullptr;
};

TEST_F(DecalsTest, ADecalSticksToItsSurfaceSortedByItsLayer) {
  // Layer 0 means just above the surface: its order 5 becomes 6, on the surface's own sorting
  // layer. Another layer number is used as the order itself, so 7 gives 7, and the decal stays on
  // its template's sorting layer.
  struct Case {
    int layer;
    int order;
    bool onBodies;
  } cases[] = {{0, 6, true}, {7, 7, false}};
  for (const Case& c : cases) {
    Mask* mask = Surface({2, 3}, 5);
    GameObject* placed = Utility::SetDecal(decal, mask, {2.5f, 3.25f, 0}, c.layer, Color::green(), c.layer == 0);
    ASSERT_NE(placed, nullptr);
    auto* renderer = placed->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->sortingOrder, c.order) << c.layer;
    EXPECT_EQ(renderer->sortingLayerID(), c.onBodies ? bodyLayer : decalLayer) << c.layer;
    EXPECT_EQ(renderer->color, c.layer == 0 ? Color::green() : Color::white()) << "tinted only when asked";
    EXPECT_EQ(renderer->sharedMaterial(), mask->GetMaterial()) << "drawn clipped by the surface";
    EXPECT_EQ(placed->transform()->parent(), mask->transform());
    EXPECT_NEAR(placed->transform()->position().x, 2.5f, 1e-5f);
    EXPECT_NEAR(placed->transform()->position().y, 3.25f, 1e-5f);
    EXPECT_TRUE(InDebris(placed));
  }
  Mask* unsorted = Surface({0, 0}, 5);
  // The mask is still there to take the decal, but nothing tells its order, so even layer 0 cannot
  // sort the decal above it.
  unsorted->spriteRenderer = nullptr;
  auto* renderer = Utility::SetDecal(decal, unsorted, {}, 0, Color::white(), false)->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->sortingOrder, 40) << "without the surface's renderer the template's sorting stays";
  EXPECT_EQ(renderer->sortingLayerID(), decalLayer);

  size_t before = actionManager->createdDebris.size();
  actionManager->ClearDebris();
  // The decals are gone once a frame has passed, so the children are checked after it.
  StepFrames(1);
  EXPECT_LT(actionManager->createdDebris.size(), before);
  EXPECT_TRUE(unsorted->transform()->children().empty()) << "clearing debris takes the decals away";
}

TEST_F(DecalsTest, TrySetDecalNeedsAMask) {
  Mask* mask = Surface({0, 0}, 1);
  // Has no Mask, so nothing may be placed and nothing may enter the debris list.
  auto* bare = GameObject::Create("Bare");
  EXPECT_FALSE(Utility::TrySetDecal(decal, bare, {}, 0, Color::white(), false));
  EXPECT_TRUE(actionManager->createdDebris.empty());
  EXPECT_TRUE(Utility::TrySetDecal(decal, mask->gameObject(), {}, 0, Color::white(), false));
  EXPECT_EQ(mask->transform()->children().size(), 1u);
}

TEST_F(DecalsTest, AReceiverTakesOneDecalPerCooldown) {
  // The cooldown lies between the first two gaps: 0.03 s is too soon, 0.05 s is enough. The third
  // shows that it runs on scaled time, since half a second at time scale 0 brings no second decal.
  struct Case {
    double gap;
    float timeScale;
    size_t placed;
  } cases[] = {{0.03, 1.0f, 1}, {0.05, 1.0f, 2}, {0.5, 0.0f, 1}};
  for (const Case& c : cases) {
    // A fresh receiver per case, so that neither the cooldown nor the decals of the case before
    // count here.
    auto* receiver = Surface({0, 0}, 1)->gameObject()->AddComponent<DecalReceiver>();
    receiver->spriteMask = receiver->GetComponent<Mask>();
    Time::SetTimeScale(c.timeScale);
    receiver->AddDecal(decal, {0, 0});
    engine.StepFrame(c.gap);
    receiver->AddDecal(decal, {0.1f, 0});
    // Time scale is global, so it goes back to 1 before anything else runs.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(receiver->decals.size(), c.placed) << c.gap << " s apart, time scale " << c.timeScale;
  }
}

TEST_F(DecalsTest, AReceiverKeepsItsNewestThree) {
  auto* receiver = Surface({0, 0}, 1)->gameObject()->AddComponent<DecalReceiver>();
  receiver->spriteMask = receiver->GetComponent<Mask>();
  std::vector<Ref<GameObject>> placed;
  for (int i = 0; i < 4; ++i) {
    receiver->AddDecal(decal, {0.1f * i, 0});
    placed.push_back(receiver->decals.back());
    // Twice the cooldown makes sure the next decal is accepted, so all four are placed and the
    // limit alone decides what remains.
    engine.StepFrame(DecalReceiver::COOLDOWN * 2);
  }
  ASSERT_EQ(receiver->decals.size(), 3u);
  // The list runs from oldest to newest: after four decals it holds placed[1], placed[2] and
  // placed[3].
  for (int i = 0; i < 3; ++i) EXPECT_EQ(receiver->decals[i], placed[i + 1]);
  EXPECT_FALSE(placed[0]);
  EXPECT_FALSE(InDebris(placed[0]));
  EXPECT_EQ(actionManager->createdDebris.size(), 3u);

  Object::Destroy(placed[1].get());  // gone elsewhere: dropped quietly when it is the oldest
  StepFrames(1);
  engine.StepFrame(DecalReceiver::COOLDOWN * 2);
  receiver->AddDecal(decal, {0, 0});
  ASSERT_EQ(receiver->decals.size(), 3u);
  // The list held placed[1], placed[2] and placed[3]; with the destroyed one gone and a new one
  // added, placed[2] comes first.
  EXPECT_EQ(receiver->decals[0].get(), placed[2]);
}

class ClothDecalsTest : public DecalsTest {
 protected:
  // A wearer with its wound decal, wearing two clothes drawn at order 12.
  PhysicalBehaviour* Wearer(bool withWoundDecal) {
    PhysicalBehaviour* part = SpawnProp({0, 2}, MaterialType::Flesh, {1, 1}, "Part");
    // SetDecalOnClothes is given the body part alone, so the wound decal has to be reachable
    // through its living being.
    part->living = part->gameObject()->AddComponent<LivingBehaviour>();
    if (withWoundDecal) part->living->woundDecal = decal;
    for (int i = 0; i < 2; ++i) {
      Mask* mask = Surface({0, 2}, 12, "Cloth");
      auto* cloth = mask->gameObject()->AddComponent<ClothBehaviour>();
      part->wearedClothes.push_back(cloth);
      clothes.push_back(cloth);
    }
    // The empty reference is kept out of `clothes`, so the tests loop over living clothes while
    // the code under test has to step over it.
    part->wearedClothes.push_back(Ref<ClothBehaviour>());  // a cloth destroyed meanwhile
    StepFrames(1);
    return part;
  }
  std::vector<ClothBehaviour*> clothes;
};

TEST_F(ClothDecalsTest, EveryWornClothTakesTheWoundDecalAboveItself) {
  PhysicalBehaviour* part = Wearer(true);
  // The first flag asks for the tint, the second for a tear.
  Utility::SetDecalOnClothes(part, {0.1f, 2.1f}, Color::blue(), true, false);
  for (ClothBehaviour* cloth : clothes) {
    ASSERT_EQ(cloth->transform()->children().size(), 1u);
    auto* renderer = cloth->transform()->children()[0]->gameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->sortingOrder, 13);
    EXPECT_EQ(renderer->color, Color::blue());
    // The hit (0.1, 2.1) is 0.1 right of and above the cloth's centre, so (0.1 + 0.5) * 8 = 4.8
    // falls in texel 4 on both axes.
    EXPECT_EQ(cloth->rippedTexture->GetPixel(4, 4).a, 1.0f) << "no tear unless asked";
  }
}

TEST_F(ClothDecalsTest, TearingNeedsTheOptionButNotAWoundDecal) {
  PhysicalBehaviour* part = Wearer(false);
  // This is the centre of the cloth, texel (4, 4). The same call is made again below with the
  // option on, so the setting is the one difference.
  Utility::SetDecalOnClothes(part, {0, 2}, Color::white(), false, true);
  EXPECT_EQ(clothes[0]->rippedTexture->GetPixel(4, 4).a, 1.0f) << "clothing damage is off";

  Settings::isClothingDamage = true;
  Utility::SetDecalOnClothes(part, {0, 2}, Color::white(), false, true);
  for (ClothBehaviour* cloth : clothes) {
    EXPECT_TRUE(cloth->transform()->children().empty());
    EXPECT_EQ(cloth->rippedTexture->GetPixel(4, 4).a, 0.0f);
    EXPECT_EQ(cloth->rippedTexture->GetPixel(4, 6).a, 0.0f) << "two texels up is inside the tear";
    EXPECT_EQ(cloth->rippedTexture->GetPixel(4, 7).a, 1.0f);
    EXPECT_EQ(cloth->spriteRenderer->sprite, cloth->rippedSprite) << "the torn picture is shown";
  }
}

TEST_F(ClothDecalsTest, ATearAtTheCornerPaintsOnlyInsideTheTexture) {
  PhysicalBehaviour* part = Wearer(false);
  Settings::isClothingDamage = true;
  ClothBehaviour* cloth = clothes[0];
  // The cloth spans x from -0.5 to 0.5 and y from 1.5 to 2.5, so this point is 0.01 inside the
  // corner, in texel (0, 7). Two texels each way clear x up to 2 and y down to 5; the rest of the
  // tear would lie outside the texture.
  cloth->RipCloth({-0.5f + 0.01f, 2.5f - 0.01f}, {2, 2}, false);  // the top-left corner
  EXPECT_EQ(cloth->rippedTexture->GetPixel(0, 7).a, 0.0f);
  EXPECT_EQ(cloth->rippedTexture->GetPixel(2, 7).a, 0.0f);
  EXPECT_EQ(cloth->rippedTexture->GetPixel(3, 7).a, 1.0f);
  EXPECT_EQ(cloth->rippedTexture->GetPixel(0, 4).a, 1.0f);
  EXPECT_EQ(cloth->startTexture->GetPixel(0, 7).a, 1.0f) << "the untorn copy stays whole";
  (void)part;
}

TEST_F(DecalsTest, ParticlesLeaveOneDecalPerReportOnMaskedSurfacesOnly) {
  Mask* masked = Surface({-3, 3}, 2, "Masked");
  masked->gameObject()->AddComponent<BoxCollider2D>()->SetSize({2, 1});
  auto* bare = GameObject::Create("Bare");
  bare->transform()->SetPosition({3, 3, 0});
  bare->AddComponent<BoxCollider2D>()->SetSize({2, 1});

  for (float x : {-3.0f, 3.0f}) {
    auto* go = GameObject::Create("Spray");
    go->transform()->SetPosition({x, 5, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    // No steady emission, so the three particles from Emit are the only ones.
    ps->emission.rateOverTime = 0.0f;
    ps->shape.enabled = false;
    ps->main.startLifetime = 10.0f;
    ps->main.startSize = 0.0f;
    // The box top is at 3.5, 1.5 below the emitter. At speed 4 the particles need 0.375 s, which
    // fits in the half second stepped below. Without a shape they start together and land
    // together, giving one report and so one decal.
    ps->main.startSpeed = 4.0f;
    ps->collision.enabled = true;
    // Turns the emitter round so that the particles travel down onto the boxes.
    go->transform()->SetEulerAngles({0, 0, 180});
    go->AddComponent<ParticleDecal>()->decalPrefab = decal;
    ps->Emit(3);
  }
  StepSeconds(0.5);
  ASSERT_EQ(masked->transform()->children().size(), 1u);
  EXPECT_NEAR(masked->transform()->children()[0]->position().y, 3.5f, 0.05f) << "at the hit";
  EXPECT_TRUE(bare->transform()->children().empty());
}

}  // namespace
}  // namespace game
