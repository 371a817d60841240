/*
 * Makes mods in the item editor, saves them, and checks how they behave once spawned in the
 * sandbox: a blade that stabs, a creature with its own bone picture, blood colour and part
 * picture, a pack of two mods, and a creature's death in the statistics. A test edits and saves
 * first, then loads the sandbox, and from there works with the record read from disk or the
 * inventory's cells. Spawned objects are found by comparing the scene before and after the spawn.
 * A part's index among the editor's modular targets links it to its saved pictures and its spawned
 * limb.
 */
#include <algorithm>

#include "content/catalogue/Humans.h"
#include "engine/io/Record.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "game/core/ColorPicker.h"
#include "game/core/ColorPickerManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/editors/ItemSaving.h"
#include "game/living/Bone.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "engine/ui/Text.h"
#include "game/core/StatisticsManager.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/WoundBehaviour.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/DragCell.h"
#include "game/core/Utility.h"
#include "game/masking/Mask.h"
#include "tests/content/scenes/DrawnPixels.h"
#include "tests/content/scenes/ItemEditorPlay.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;

// Mods made in the real item editor, then brought into the real sandbox.
class ItemEditorModsInSandboxTest : public testing::ItemEditorPlay {
 protected:
  // Reads from disk, so the sandbox gets what was really written. A file that does not parse fails
  // the test without stopping it and gives back an empty mod.
  game::ModItemData Saved(const std::string& name) {
    auto saved = engine::Records::FromJson<game::ModItemData>(
        *engine::Files::ReadText(game::ItemSaving::path() + name + ".bmod"));
    EXPECT_TRUE(saved) << name;
    return saved ? *saved : game::ModItemData{};
  }
  // The name also becomes the file name that Saved looks for, so two mods in one test need
  // different names.
  void SaveAs(const std::string& name) {
    Type(editor->nameField.get(), name);
    Click("Save");
    Answer("Ok");
  }
  // Loading replaces the editor's scene, so whatever a test needs from the editor, such as a
  // part's index, has to be taken before this call.
  void LoadSandbox() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepSeconds(1);
    ASSERT_NE(game::SpawnManager::Instance, nullptr);
  }
  // The new physical objects that appear when `spawn` runs at `world`.
  std::vector<game::PhysicalBehaviour*> SpawnedAt(Vec2 world, const std::function<void()>& spawn) {
    // The spawn takes place at the pointer, and the frame lets the new position be taken in first.
    engine::Input::InjectMouseMove(ToScreen({world.x, world.y, 0}));
    engine.StepFrame();
    // The callback only selects what to spawn; the Spawn call after it does the making. No frame
    // is stepped between this list and the next one, so whatever is missing here came from that
    // call.
    std::vector<game::PhysicalBehaviour*> before = engine::FindObjectsOfType<game::PhysicalBehaviour>();
    spawn();
    game::SpawnManager::Instance->Spawn();
    std::vector<game::PhysicalBehaviour*> made;
    for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      if (std::find(before.begin(), before.end(), p) == before.end()) made.push_back(p);
    return made;
  }
  // One spawn can make several physical objects, as a creature does with its limbs. The first one
  // flagged as a mod is returned, or null if there is none.
  game::PhysicalBehaviour* SpawnMod(const game::ModItemData& mod, Vec2 world) {
    auto made = SpawnedAt(world, [&] { game::SpawnManager::Instance->SelectMod(mod, nullptr, mod.name); });
    for (auto* p : made)
      if (p->isMod) return p;
    return nullptr;
  }
};

TEST_F(ItemEditorModsInSandboxTest, AMeleeModsBladeColliderStabsACatalogueHuman) {
  ASSERT_FALSE(editor->meleeTemplates.empty());
  ChooseTemplate(editor->meleeTemplates.front());
  LoadPicture(64, {0.7f, 0.7f, 0.75f, 1});
  ASSERT_NE(Control("Make a blade collider"), nullptr) << "the blade page starts locked";
  Click("Make a blade collider");
  Click("+ Blade box");
  // Asserted before saving, since a mod without a blade collider would only fail much later, in
  // the sandbox.
  ASSERT_TRUE(editor->meleeEditor->HasBladeCollider());
  EXPECT_EQ(Control("Make a blade collider"), nullptr) << "a blade collider unlocks the page";
  SaveAs("Scene blade");
  game::ModItemData blade = Saved("Scene blade");

  LoadSandbox();
  game::PhysicalBehaviour* torso = nullptr;
  // A human arrives as several bodies, and the one that carries the HumanoidBehaviour is used as
  // the torso.
  for (auto* p : SpawnedAt({6, 1.6f}, [] { game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(kHumanId)); }))
    if (p->GetComponent<game::HumanoidBehaviour>()) torso = p;
  ASSERT_NE(torso, nullptr);
  engine.StepSeconds(0.5);
  // The height is read after the half second of settling, so the knife is level with the torso as
  // it stands now. It starts 1.4 units to the left of where the human was spawned.
  game::PhysicalBehaviour* knife = SpawnMod(blade, {4.6f, torso->transform()->position().y});
  ASSERT_NE(knife, nullptr);
  auto* sharp = knife->GetComponent<game::SharpBehaviour>();
  ASSERT_NE(sharp, nullptr);
  ASSERT_NE(sharp->bladeCollider.get(), nullptr);
  EXPECT_NE(dynamic_cast<engine::BoxCollider2D*>(sharp->bladeCollider.get()), nullptr) << "the editor's blade box";

  // Thrown point first (its point is its local up) into the torso.
  knife->transform()->SetEulerAngles({0, 0, -90});
  // The turn of -90 degrees points local up along +x, towards the torso. Without gravity the
  // flight stays level, and at 25 units a second the gap of 1.4 takes about 0.06 seconds, well
  // inside the 0.4 that are stepped.
  knife->rb->SetGravityScale(0);
  knife->rb->SetVelocity({25, 0});
  engine.StepSeconds(0.4);
  ASSERT_FALSE(sharp->connectedBodies.empty()) << "stuck in the body";
  // Which limb is hit is left open; the check below only asks that it belongs to this human.
  game::LivingBehaviour* stabbed = sharp->connectedBodies[0]->living.get();
  ASSERT_NE(stabbed, nullptr);
  EXPECT_EQ(stabbed->livingPart->humanBeh.get(), torso->GetComponent<game::HumanoidBehaviour>());
  EXPECT_LT(stabbed->health, stabbed->maxHealth) << "the stab hurts";
  EXPECT_FALSE(stabbed->woundBehaviour->paintedPixels.empty()) << "and leaves a wound";
}

TEST_F(ItemEditorModsInSandboxTest, ACreatureModKeepsItsBonePicturesAndBloodColour) {
  ASSERT_FALSE(editor->entitiesTemplates.empty());
  ChooseTemplate(editor->entitiesTemplates.front().templateData);
  ASSERT_FALSE(editor->currentModularTargets.empty());

  // A bone picture for the part being edited.
  const engine::Color boneColour{0.1f, 0.8f, 0.2f, 1};
  std::string path = engine::Paths::temporaryCachePath() + "/creature-bone.png";
  // One solid colour, so a single pixel is enough to recognise the picture later.
  auto bone = *engine::Texture2D::Create(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) bone->SetPixel(x, y, boneColour);
  ASSERT_TRUE(engine::Files::WriteBytes(path, *bone->EncodeToPNG()));
  game::EditableTarget* part = editor->currentTarget.get();
  // The position in this list is also the index into the saved bone pictures and the spawned body
  // parts. If the part is not found, the result equals the list's size, which the next assert
  // rejects.
  size_t partIndex = std::find(editor->currentModularTargets.begin(), editor->currentModularTargets.end(),
                               engine::Ref<game::EditableTarget>(part)) - editor->currentModularTargets.begin();
  ASSERT_LT(partIndex, editor->currentModularTargets.size());
  Click("Bone picture");
  files->Answer({path});
  engine.StepFrames(2);
  ASSERT_TRUE(part->boneTexture);

  // Blue blood, picked with the colour picker's sliders.
  Click("Blood colour");
  game::ColorPicker* picker = game::ColorPickerManager::Instance->colorPickerBehaviour.get();
  ASSERT_NE(picker, nullptr);
  const float blue[3] = {0.1f, 0.2f, 0.9f};
  // The channels run red, green, blue, so the third slider gets 0.9. The colour is confirmed with
  // the picker's button before the editor's value is read.
  for (int i = 0; i < 3; ++i) picker->channels[i]->SetValue(blue[i]);
  game::ColorPickerManager::Instance->posButton->Press();
  engine.StepFrame();
  EXPECT_NEAR(editor->entityJuiceColor.b, 0.9f, 0.01f);
  SaveAs("Blue creature");
  game::ModItemData creature = Saved("Blue creature");
  // The list must reach as far as the part's index before that entry can be read.
  ASSERT_GT(creature.entityData.boneTextures.size(), partIndex);
  EXPECT_FALSE(creature.entityData.boneTextures[partIndex].bytes.empty());

  LoadSandbox();
  game::PhysicalBehaviour* body = SpawnMod(creature, {3, 2});
  ASSERT_NE(body, nullptr);
  auto* humanoid = body->GetComponent<game::HumanoidBehaviour>();
  ASSERT_NE(humanoid, nullptr);
  ASSERT_GT(humanoid->bodyPartsBeh.size(), partIndex);
  int bonePictures = 0;
  // Empty entries and limbs without a LivingBehaviour are passed over. All the others must have
  // the new blood colour, both in their wounds and in their particles.
  for (auto& limb : humanoid->bodyPartsBeh) {
    game::LivingBehaviour* living = limb ? limb->GetComponent<game::LivingBehaviour>() : nullptr;
    if (!living) continue;
    EXPECT_NEAR(living->woundBehaviour->woundColor.b, 0.9f, 0.01f) << limb->gameObject()->name;
    EXPECT_NEAR(living->changedParticleColor.r, 0.1f, 0.01f) << limb->gameObject()->name;
    game::Bone* shown = living->woundBehaviour->bone.get();
    auto* renderer = shown ? shown->spriteRenderer.get() : nullptr;
    // A limb with no bone, sprite or texture simply does not count as a match.
    if (renderer && renderer->sprite && renderer->sprite->texture()) {
      engine::Color c = renderer->sprite->texture()->GetPixel(8, 8);
      // The tolerance covers 8-bit storage: 0.1 times 255 is 25.5, so the red comes back as about
      // 0.098 or 0.102. Blue is not compared, as red and green are enough here.
      if (std::abs(c.g - boneColour.g) < 0.02f && std::abs(c.r - boneColour.r) < 0.02f) ++bonePictures;
    }
  }
  EXPECT_EQ(bonePictures, 1) << "the one part given a bone picture shows it";
}

// A creature part given a thin picture of its own: blood on it keeps to that picture, not to
// the shape of the template's part it was made from.
TEST_F(ItemEditorModsInSandboxTest, BloodOnACreatureModsPartKeepsToThePartsOwnPicture) {
  ASSERT_FALSE(editor->entitiesTemplates.empty());
  ChooseTemplate(editor->entitiesTemplates.front().templateData);
  ASSERT_FALSE(editor->currentModularTargets.empty());
  // A strip two pixels wide down the middle of a square.
  std::string path = engine::Paths::temporaryCachePath() + "/creature-strip.png";
  auto strip = *engine::Texture2D::Create(16, 16);
  // Columns 7 and 8 are opaque and the other 14 fully clear, which makes the picture far narrower
  // than the square that holds it.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) strip->SetPixel(x, y, x == 7 || x == 8 ? engine::Color{0.9f, 0.8f, 0.2f, 1} : engine::Color::clear());
  ASSERT_TRUE(engine::Files::WriteBytes(path, *strip->EncodeToPNG()));
  // The head, the highest part, where nothing lies over it; a press on it in the preview
  // selects it.
  game::EditableTarget* head = nullptr;
  // Empty targets are skipped, the first real one is taken as a start, and a later one replaces it
  // only when it lies higher.
  for (auto& target : editor->currentModularTargets)
    if (target && (!head || target->transform()->position().y > head->transform()->position().y)) head = target.get();
  ASSERT_NE(head, nullptr);
  PressAt(ToScreen(head->transform()->position()));
  Release();
  game::EditableTarget* part = editor->currentTarget.get();
  // The picture goes to the current target, so the press must really have selected the head.
  ASSERT_EQ(part, head);
  size_t partIndex = std::find(editor->currentModularTargets.begin(), editor->currentModularTargets.end(),
                               engine::Ref<game::EditableTarget>(part)) - editor->currentModularTargets.begin();
  ASSERT_LT(partIndex, editor->currentModularTargets.size());
  Click("Picture");
  files->Answer({path});
  engine.StepFrames(2);
  SaveAs("Thin creature");

  LoadSandbox();
  game::PhysicalBehaviour* body = SpawnMod(Saved("Thin creature"), {3, 2});
  ASSERT_NE(body, nullptr);
  auto* humanoid = body->GetComponent<game::HumanoidBehaviour>();
  ASSERT_NE(humanoid, nullptr);
  ASSERT_GT(humanoid->bodyPartsBeh.size(), partIndex);
  // The same index that found the part in the editor finds its limb on the spawned body.
  engine::GameObject* thin = humanoid->bodyPartsBeh[partIndex]->gameObject();
  auto* living = thin->GetComponent<game::LivingBehaviour>();
  ASSERT_NE(living, nullptr);
  // The blood is put on directly instead of by a hit, so its place is fixed and the test does not
  // depend on how a collision turns out.
  engine::Vec3 centre = thin->transform()->position();
  // Where a knock leaves it: a blot wider than the strip, over its middle.
  game::Utility::SetDecal(living->decal.get(), thin->GetComponent<game::Mask>(), centre, 0, {}, false);
  testing::ExpectStainsWithinPicture(engine, thin);
}

TEST_F(ItemEditorModsInSandboxTest, APackOfTwoModsIsMadeFromTheModListAndSpawnsBoth) {
  ASSERT_FALSE(editor->itemTemplates.empty());
  // Each round begins with a new item, so the second crate becomes a mod of its own and not a
  // change to the first.
  for (const char* name : {"Pack crate one", "Pack crate two"}) {
    Click("New item");
    ChooseTemplate(editor->itemTemplates.front());
    LoadPicture(32, {0.6f, 0.4f, 0.2f, 1});
    SaveAs(name);
  }
  Click("New item");
  ASSERT_EQ(editor->spawnedModListCells.size(), 2u);
  // The pack is made from the ticked cells, so both are ticked before its button is looked for.
  for (auto& cell : editor->spawnedModListCells) ClickObject(cell->selectionToggle->gameObject());
  ASSERT_NE(Control("Make a pack"), nullptr);
  Click("Make a pack");
  Answer("Yes");
  engine.StepSeconds(1);
  // Nothing is typed into this second dialogue, so the pack is saved under the name it offers,
  // Untitled.
  Answer("Apply");
  engine.StepSeconds(0.5);
  ASSERT_TRUE(engine::Files::Exists(game::ItemSaving::path() + "Untitled.bmod")) << "the pack file";
  EXPECT_FALSE(engine::Files::Exists(game::ItemSaving::path() + "Pack crate one.bmod")) << "its mods move into it";

  LoadSandbox();
  std::vector<game::DragCell*> members;
  // A result of 0 from rfind with start 0 means the name begins with the prefix. This picks out
  // the two crates whatever else the spawn menu holds.
  for (auto& cell : game::Inventory::Instance->spawnedCells)
    if (cell && cell->isMod && cell->modItemData.name.rfind("Pack crate", 0) == 0) members.push_back(cell.get());
  ASSERT_EQ(members.size(), 2u) << "both packed mods are in the spawn menu";
  float x = 2;
  for (game::DragCell* cell : members) {
    bool spawned = false;
    // Each crate is spawned from its own cell's data, template and file name, the first at x = 2
    // and the second at x = 4 so that they do not land on each other.
    for (auto* p : SpawnedAt({x, 2}, [cell] {
           game::SpawnManager::Instance->SelectMod(cell->modItemData, cell->modTemplate.get(), cell->modFileName);
         }))
      spawned = spawned || p->isMod;
    EXPECT_TRUE(spawned) << cell->modItemData.name;
    x += 2;
  }
}

TEST_F(ItemEditorModsInSandboxTest, ADeadCreatureModCountsAsAModBrellowInTheStatistics) {
  ASSERT_FALSE(editor->entitiesTemplates.empty());
  ChooseTemplate(editor->entitiesTemplates.front().templateData);
  SaveAs("Counted creature");
  game::ModItemData creature = Saved("Counted creature");

  LoadSandbox();
  game::PhysicalBehaviour* body = SpawnMod(creature, {3, 2});
  ASSERT_NE(body, nullptr);
  game::LivingBehaviour* main = body->GetComponent<game::HumanoidBehaviour>()->mainLivingBehaviour.get();
  // Twice the current health is more than the main part has left, so this one call is meant to
  // kill.
  main->Damage(main->health * 2, true, true, false, 1);
  engine.StepSeconds(0.5);
  ASSERT_TRUE(main->isDead);
  Click("Options");
  Click("Statistics");
  bool listed = false;
  // The whole line has to match, the count included, so one dead creature counted once per limb
  // would fail just as a missing line would.
  for (auto* text : game::StatisticsManager::Instance->brellowsContent->GetComponentsInChildren<engine::Text>())
    listed = listed || text->text == "<sprite name=\"Mod Brellow\"> Mod Brellow Destroyed: 1";
  EXPECT_TRUE(listed) << "the mod body's death is counted under its own line";
}

}  // namespace
}  // namespace content
