/*
 * Drives a syringe gun through direct calls and simulated time, checking which syringe template it
 * holds and whether a shot adds a sharp object to the scene. The setup builds a catalogue of two
 * syringes and a gun that starts with the red one. Tests then hand the gun hand-made collisions
 * and compare object counts around a shot.
 */
#include <gtest/gtest.h>

#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/weapons/SyringeGunBehaviour.h"
#include "game/scene/Inventory.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;

class SyringeGunTest : public testing::SandboxFixture {
 protected:
  // The inventory has to exist before Syringe runs, because that helper appends to its catalogue.
  // The start syringe is set on the gun template before the copy is made, so the copy already
  // carries it.
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
    inventory = GameObject::Create("Inventory")->AddComponent<Inventory>();
    red = Syringe("SyringeGunTest.Red", 901);
    blue = Syringe("SyringeGunTest.Blue", 902);
    GameObject* gunTemplate = engine::Templates::CreateRoot("SyringeGunTest.Gun");
    gunTemplate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 0.3f});
    auto* shape = gunTemplate->AddComponent<SyringeGunBehaviour>();
    shape->startSyringes = {red->GetComponent<SharpBehaviour>()};
    gun = engine::Instantiate(gunTemplate, {0, 20, 0}, engine::Quaternion::identity())->GetComponent<SyringeGunBehaviour>();
  }
  // A catalogue syringe template under `id`.
  GameObject* Syringe(const std::string& name, int id) {
    // The template is registered once per name, while the catalogue entry below is added on each
    // call because every test creates a new inventory.
    if (!engine::Templates::Has(name))
      engine::Templates::Register(name, [id](GameObject& go) {
        go.AddComponent<engine::Rigidbody2D>();
        go.AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 0.4f});
        go.AddComponent<PhysicalBehaviour>()->itemID = id;
        go.AddComponent<SharpBehaviour>()->sharpType = SharpType::Syringe;
      });
    GameObject* go = engine::Templates::Get(name);
    auto item = std::make_shared<ItemData>();
    item->itemId = id;
    item->prefab = name;
    inventory->spawnableItems.push_back(item);
    return go;
  }
  // A copy of `syringe` touching the gun.
  Ref<GameObject> Touch(GameObject* syringe) {
    // The copy sits three units from the gun, so the contact comes from the direct call below and
    // not from the physics step.
    GameObject* copy = engine::Instantiate(syringe, {3, 20, 0}, engine::Quaternion::identity());
    engine::Collision2D c;
    c.gameObject = copy;
    gun->OnCollisionEnter2D(c);
    return copy;
  }
  std::string Loaded() const { return gun->currentSyringe ? gun->currentSyringe->name : ""; }
  Inventory* inventory = nullptr;
  GameObject *red = nullptr, *blue = nullptr;
  SyringeGunBehaviour* gun = nullptr;
};

TEST_F(SyringeGunTest, ItFiresItsStartSyringeUntilAnotherIsTakenInThenThatOne) {
  EXPECT_EQ(Loaded(), "SyringeGunTest.Red");
  gun->Interact();
  StepSeconds(0.2);
  // Both touches happen at the same moment: blue is taken in and red is refused. The frame
  // afterwards lets the removal of blue show in its Ref.
  Ref<GameObject> second = Touch(blue);
  Ref<GameObject> third = Touch(red);
  StepFrames(1);
  EXPECT_FALSE(second) << "taken in";
  EXPECT_TRUE(third) << "too soon after the first";
  EXPECT_EQ(Loaded(), "SyringeGunTest.Blue");
  StepSeconds(0.2);
  size_t before = engine::FindObjectsOfType<SharpBehaviour>().size();
  gun->Interact();
  EXPECT_EQ(engine::FindObjectsOfType<SharpBehaviour>().size(), before + 1);
}

TEST_F(SyringeGunTest, ASyringeOutsideTheCatalogueEmptiesTheGun) {
  GameObject* modded = Syringe("SyringeGunTest.Mod", 903);
  // Removes the entry Syringe has just appended, leaving a template with no catalogue item for id
  // 903.
  inventory->spawnableItems.pop_back();
  Touch(modded);
  EXPECT_EQ(Loaded(), "");
  StepSeconds(0.3);
  size_t before = engine::FindObjectsOfType<SharpBehaviour>().size();
  gun->Interact();
  EXPECT_EQ(engine::FindObjectsOfType<SharpBehaviour>().size(), before);
}

}  // namespace
}  // namespace game
