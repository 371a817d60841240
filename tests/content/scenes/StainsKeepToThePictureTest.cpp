#include <gtest/gtest.h>

#include "HumanPlayFixture.h"
#include "content/Content.h"
#include "content/catalogue/BodyEffects.h"
#include "content/catalogue/Clothes.h"
#include "content/maps/MapScenes.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/AffectedTexture.h"
#include "game/core/Utility.h"
#include "game/items/devices/WaterBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/shell/AdvertisementManager.h"
#include "tests/content/scenes/DrawnPixels.h"

namespace content::testing {
namespace {

using engine::Vec2;

constexpr float kPx = 1.0f / 32.0f;

// Blood and stains on catalogue clothes keep to the cloth's picture when the game gives the
// cloth another one: a sleeve's, or what lava leaves of it.
class StainsKeepToThePictureTest : public HumanPlayFixture {};

// A shirt put on by touch dresses the arms with sleeves of their own, narrower than the
// shirt; blood a knock leaves on a sleeve keeps to the sleeve before any tear.
TEST_F(StainsKeepToThePictureTest, ASleeveKeepsItsBloodToTheSleeve) {
  LoadSandboxWithHuman({4, 1.6f});
  game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
  ASSERT_NE(SpawnAt(kShirtId, At(body->bodyPartsBeh[0]->transform()) + Vec2{12 * kPx, -4 * kPx}), nullptr);
  engine.StepSeconds(0.5);
  auto* arm = Part(body, "UpperArmFront")->GetComponent<game::PhysicalBehaviour>();
  ASSERT_FALSE(arm->wearedClothes.empty()) << "the arm got its sleeve";
  game::ClothBehaviour* sleeve = arm->wearedClothes.front().get();
  // Just beside the sleeve's edge, where the whole shirt would still have cloth.
  engine::Vec3 beside = sleeve->transform()->TransformPoint({4 * kPx, 0, 0});
  arm->living->SetDecalOnClothes({beside.x, beside.y}, false);
  ExpectStainsWithinPicture(engine, sleeve->gameObject());
}

// A bloodied shirt dropped into the volcano's lava and pulled out again: the blood that lay
// on the burnt-away cloth is gone with it.
TEST_F(StainsKeepToThePictureTest, AClothBurntByLavaKeepsItsBloodToWhatIsLeftOfIt) {
  RegisterContent();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kVolcanoScene));
  engine.StepSeconds(1);
  game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
  engine::GameObject* lava = engine::GameObject::Find("Lava Pool");
  ASSERT_NE(lava, nullptr);
  float surface = lava->GetComponent<game::WaterBehaviour>()->waterLevel;
  game::PhysicalBehaviour* shirt = SpawnAt(kShirtId, {-0.8f, surface + 0.3f});
  ASSERT_NE(shirt, nullptr);
  for (float y : {-8.0f, 0.0f, 8.0f}) {
    engine::Vec3 at = shirt->transform()->TransformPoint({0, y * kPx, 0});
    ASSERT_TRUE(game::Utility::TrySetDecal(engine::Templates::Get(kBloodSplat), shirt->gameObject(), at, 0, {}, false));
  }
  // Until the lava has eaten a good part of it.
  for (int frame = 0; frame < 120 && (!shirt->affectedTexture || shirt->affectedTexture->removedPixels < 60); ++frame)
    engine.StepFrame();
  ASSERT_NE(shirt->affectedTexture.get(), nullptr) << "the lava took hold of the shirt";
  ASSERT_GE(shirt->affectedTexture->removedPixels, 60);
  shirt->rb->SetVelocity({0, 0});
  shirt->transform()->SetPosition({-0.8f, surface + 2.5f, 0});
  ExpectStainsWithinPicture(engine, shirt->gameObject());
}

}  // namespace
}  // namespace content::testing
