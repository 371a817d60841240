/*
 * Saves small scenes through ContraptionManager and checks the returned record, the file, the
 * cache and the state in which the scene is left. Cables, pins and creatures name bodies by their
 * place in the saved sequence, where a main object comes directly before its parts. Object
 * positions in a record are relative to the centre that the save reports, whereas a cable end on a
 * saved object is local to that object.
 */
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/Interactable.h"
#include "game/core/StartRandomAction.h"
#include "game/core/Utility.h"
#include "game/living/LivingPart.h"
#include "game/scene/ContraptionSaving.h"
#include "game/tools/Pin.h"
#include "game/tools/WireBehaviour.h"
#include "tests/game/scene/ContraptionSaveFixture.h"

using namespace engine;

namespace game {
namespace {

using testing::ContraptionSaveFixture;

// Uses the name as given. The save may change a typed name, in which case the name in the returned
// record is the one to pass.
std::string SavesFile(const std::string& name) { return ContraptionSaving::path() + name + ContraptionSaving::ending; }

class ContraptionSavingTest : public ContraptionSaveFixture {};

TEST_F(ContraptionSavingTest, OnePlainItemIsWrittenAroundItsOwnPicture) {
  PhysicalBehaviour* box = Item({3, 2}, 5, {2, 1});
  box->gameObject()->SetLayer(4);
  Select({box});
  ContraptionData data = Save("Box");
  ASSERT_TRUE(status) << status.error();

  EXPECT_EQ(data.objectsIDs, std::vector<int32_t>{5});
  ASSERT_EQ(data.objects.size(), 1u);
  // A lone item is its own centre: it stands at x 3, the centre is 3 as well, and 0 remains.
  EXPECT_NEAR(data.objects[0].position.x, 0, 1e-4);
  EXPECT_NEAR(data.objects[0].position.y, 0, 1e-4);
  // The item is moved to the picture layer, 30, during the save, so finding 4 here shows that the
  // record holds the item's own layer.
  EXPECT_EQ(data.objects[0].layer, 4);
  EXPECT_TRUE(data.objects[0].gravity);
  EXPECT_TRUE(data.objects[0].displayedWires);
  // A plain item still gets an entry, left empty, so that both lists keep the same indices.
  ASSERT_EQ(data.modularObjects.size(), 1u);
  EXPECT_TRUE(data.modularObjects[0].objects.empty());
  EXPECT_EQ(data.sortingLayers.size(), 1u);
  EXPECT_TRUE(data.wires.empty() && data.pins.empty() && data.creatures.empty() && data.mods.empty());
  EXPECT_NEAR(lastCentre.x, 3, 1e-4);
  // Extents are half sizes, so an item 2 units wide gives 1.
  EXPECT_NEAR(data.bounds.extents.x, 1, 1e-4);
  EXPECT_EQ(box->gameObject()->layer(), 4) << "back from the picture layer";
  EXPECT_TRUE(SelectingManager::selectedObjects.empty());
  EXPECT_FALSE(pictureCamera->gameObject()->activeSelf());

  auto icon = Utility::LoadCompressedTexture(data.icon);
  ASSERT_TRUE(icon) << icon.error();
  // The icon is an eighth of the camera's target in both directions, 40 x 25 pixels.
  EXPECT_EQ((*icon)->width(), 320 / 8);
  EXPECT_EQ((*icon)->height(), 200 / 8);

  auto text = Files::ReadText(SavesFile("Box"));
  ASSERT_TRUE(text) << text.error();
  // Reading the file back covers the text form as well, not only the record in memory.
  auto back = ContraptionData::FromJson(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "Box");
  EXPECT_EQ(back->version, Utility::GetGameVersion());
  ContraptionData cached;
  ModDatabase::SpritePtr cachedIcon;
  EXPECT_TRUE(cache->TryGetContraption("Box", cached, cachedIcon));
  EXPECT_TRUE(cachedIcon);
}

TEST_F(ContraptionSavingTest, ObjectFlagsFollowTheLiveState) {
  PhysicalBehaviour* box = Item({0, 1}, 7);
  box->rb->SetBodyType(RigidbodyType2D::Static);
  box->rb->SetGravityScale(0);
  box->isWiresDisabled = true;
  auto* switchable = box->gameObject()->AddComponent<Interactable>();
  switchable->isActivated = true;
  auto* destruction = box->gameObject()->AddComponent<DestructionBehaviour>();
  destruction->isUnbreakable = true;
  destruction->isDestructed = true;
  box->destruction = destruction;
  box->gameObject()->AddComponent<StartRandomAction>()->isHapenned = true;
  Select({box});
  ContraptionData data = Save("Flags");
  ASSERT_EQ(data.objects.size(), 1u);
  const ObjectData& o = data.objects[0];
  EXPECT_TRUE(o.freezing);
  EXPECT_FALSE(o.gravity);
  EXPECT_TRUE(o.activated);
  EXPECT_FALSE(o.displayedWires);
  // Destructed and destroyed are separate flags: the first follows DestructionBehaviour, and the
  // object itself still exists.
  EXPECT_TRUE(o.destructed);
  EXPECT_FALSE(o.destroyed);
  ASSERT_EQ(data.unbreakableObjects.size(), 1u);
  ASSERT_EQ(data.randomActions.size(), 1u);
  EXPECT_TRUE(data.randomActions[0].value);

  // A cable-driven activation is the cable's, not the item's.
  switchable->isActivatedByWire = true;
  // The item's own flag is cleared first, so the hidden cables in the second record can only come
  // from the setting for the whole scene.
  box->isWiresDisabled = false;
  environment->isRopeHidden = true;
  Select({box});
  data = Save("Flags");
  EXPECT_FALSE(data.objects[0].activated);
  EXPECT_FALSE(data.objects[0].displayedWires) << "hidden everywhere hides it too";
}

TEST_F(ContraptionSavingTest, MultiPartObjectsComeOnceWithTheirPartsAtTheEnd) {
  PhysicalBehaviour* plain = Item({-3, 1}, 1, {1, 1}, "Plain");
  PhysicalBehaviour* main = Modular({2, 1}, 9);
  PhysicalBehaviour* first = Part(main, {2, 2}, "First");
  PhysicalBehaviour* second = Part(main, {2, 3}, "Second");
  // Has neither a catalogue id nor a main object that could stand for it, so nothing could rebuild
  // it.
  PhysicalBehaviour* stray = Item({5, 1}, -1, {1, 1}, "Stray");

  struct Case {
    const char* what;
    std::vector<PhysicalBehaviour*> selection;
    std::vector<PhysicalBehaviour*> sequence;
  };
  // In the second case the part is selected before the plain item, yet the group follows that item
  // and appears once, although both its part and its main object were selected.
  std::vector<Case> cases = {
      {"a part stands for the whole", {first}, {main, first, second}},
      {"a part, a plain item, then the main object", {first, plain, main}, {plain, main, first, second}},
      {"objects without a catalogue id stay out", {stray, plain}, {plain}},
  };
  for (const Case& c : cases) {
    SelectingManager::selectedObjects.assign(c.selection.begin(), c.selection.end());
    ContraptionData data = Save("Group");
    EXPECT_EQ(Sequence(), c.sequence) << c.what;
    // Parts are in the sequence but not in these two lists, which hold top-level objects only.
    EXPECT_EQ(data.objects.size(), data.objectsIDs.size()) << c.what;
  }
  Select({main});
  ContraptionData data = Save("Group");
  ASSERT_EQ(data.objectsIDs, std::vector<int32_t>{9});
  ASSERT_EQ(data.modularObjects[0].objects.size(), 2u);
  // Parts are measured from the centre of the contraption and not from their main object.
  EXPECT_NEAR(data.modularObjects[0].objects[1].position.y, 3 - lastCentre.y, 1e-4);
  EXPECT_EQ(data.sortingLayers.size(), 3u) << "one per saved object and part";
}

TEST_F(ContraptionSavingTest, AMissingPartKeepsItsSlot) {
  PhysicalBehaviour* main = Modular({0, 1}, 9);
  Part(main, {0, 2}, "First");
  PhysicalBehaviour* second = Part(main, {0, 3}, "Second");
  Part(main, {0, 4}, "Third");
  auto* hinge = main->gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetLimits({-30, 45});
  // The null entry stands for a joint that has been torn off.
  main->modularObject->joints = {Ref<Joint2D>(hinge), Ref<Joint2D>(nullptr)};
  main->modularObject->jointsToSaveLimits = {hinge, nullptr};
  // Destroyed only after all three parts are listed, so the reference stays in the middle slot and
  // reads as null.
  Object::DestroyImmediate(second->gameObject());
  Select({main});
  ContraptionData data = Save("Broken");
  ASSERT_EQ(Sequence().size(), 4u);
  // The main object is 0 and the parts are 1, 2 and 3, so the missing one is at 2. Leaving it out
  // would move the third part to a number that belongs to another.
  EXPECT_EQ(Sequence()[2], nullptr);
  const ModularObjectData& parts = data.modularObjects[0];
  ASSERT_EQ(parts.objects.size(), 3u);
  // The lost part is written as a placeholder marked destroyed, which keeps the record of the
  // third part at index 2.
  EXPECT_TRUE(parts.objects[1].destroyed);
  EXPECT_EQ(parts.objects[1].layer, 0);
  EXPECT_FALSE(parts.objects[2].destroyed);
  EXPECT_EQ(parts.destroyedJoints, (std::vector<bool>{false, true}));
  ASSERT_EQ(parts.jointLimits.size(), 2u);
  EXPECT_FLOAT_EQ(parts.jointLimits[0].max, 45);
  // A missing joint also takes an entry, with limits of 0, so the limits stay paired with the
  // joints by index.
  EXPECT_FLOAT_EQ(parts.jointLimits[1].max, 0);
}

TEST_F(ContraptionSavingTest, CablesAndPinsNameTheirEndsBySequencePosition) {
  PhysicalBehaviour* a = Item({0, 1}, 1, {1, 1}, "A");
  PhysicalBehaviour* b = Item({4, 1}, 2, {1, 1}, "B");
  PhysicalBehaviour* outside = Item({9, 1}, 3, {1, 1}, "Outside");
  // Each cable starts at A and is listed only there. The second end is given in world coordinates,
  // and without a target it stays unparented.
  auto cable = [&](PhysicalBehaviour* to, Vec3 end) {
    auto* wire = GameObject::Create("Cable")->AddComponent<WireBehaviour>();
    wire->id = 2;
    auto* first = GameObject::Create("First end")->transform();
    // Passing false keeps the local position, unlike the parenting of the second end, which keeps
    // the world position.
    first->SetParent(a->transform(), false);
    first->SetLocalPosition({0.25f, 0.5f, 0});
    auto* second = GameObject::Create("Second end")->transform();
    second->SetPosition(end);
    if (to) second->SetParent(to->transform());
    wire->firstPoint = first;
    wire->secondPoint = second;
    wire->firstConnectionBehaviour = a;
    wire->secondConnectionBehaviour = to;
    a->connectedWires.emplace_back(wire);
    return wire;
  };
  cable(b, {4, 1.5f, 0});
  // This body is left out of the selection, which gives an end that is attached to something but
  // has no number to be saved under.
  cable(outside, {9, 1, 0});
  cable(nullptr, {2, 6, 0});
  auto pin = [&](PhysicalBehaviour* on, PhysicalBehaviour* second, int32_t force) {
    auto* made = GameObject::Create("Pin")->AddComponent<Pin>();
    made->transform()->SetPosition({4, 1, 0});
    made->secondBody = second;
    made->jointForce = force;
    on->connectedPins.emplace_back(made);
  };
  pin(b, nullptr, 0);
  pin(b, a, 50000);

  Select({a, b});
  ContraptionData data = Save("Linked");
  ASSERT_EQ(data.wires.size(), 3u);
  // A was selected first and is 0, so B is 1.
  EXPECT_EQ(data.wires[0].secondConnectedNumber, 1);
  // The end is at y 1.5 in the world and B at y 1, so 0.5 remains.
  EXPECT_NEAR(data.wires[0].secondPosition.y, 0.5f, 1e-4) << "local to its object";
  EXPECT_EQ(data.wires[1].secondConnectedNumber, WireData::kUnsavedEnd);
  EXPECT_EQ(data.wires[2].secondConnectedNumber, WireData::kWorldEnd);
  // A free end has no object to be local to, so it is measured from the centre like an object.
  EXPECT_NEAR(data.wires[2].secondPosition.x, 2 - lastCentre.x, 1e-4);
  EXPECT_NEAR(data.wires[2].secondPosition.y, 6 - lastCentre.y, 1e-4);
  EXPECT_FLOAT_EQ(data.wires[0].firstPosition.x, 0.25f);
  EXPECT_EQ(data.wires[0].id, 2);
  EXPECT_FLOAT_EQ(data.wires[0].distance, WireData::kNoDistance);
  ASSERT_EQ(data.pins.size(), 2u);
  // The first number is the body that carries the pin, B at 1; -1 means there is no second body.
  EXPECT_EQ(data.pins[0].connectionIDs, (std::vector<int32_t>{1, -1}));
  // The pin was made with a joint force of 0, which is saved as undestructible; the next one has a
  // force and can break.
  EXPECT_TRUE(data.pins[0].isUndestructible);
  EXPECT_EQ(data.pins[1].connectionIDs, (std::vector<int32_t>{1, 0}));
  EXPECT_FALSE(data.pins[1].isUndestructible);
  EXPECT_NEAR(data.pins[1].position.x, 4 - lastCentre.x, 1e-4);
}

TEST_F(ContraptionSavingTest, ABodyPartSavesItsWholeBody) {
  PhysicalBehaviour* torso = Modular({0, 2}, 40);
  PhysicalBehaviour* arm = Part(torso, {1, 2}, "Arm");
  PhysicalBehaviour* leg = Part(torso, {0, 1}, "Leg");
  auto* body = torso->gameObject()->AddComponent<HumanoidBehaviour>();
  auto* hinge = arm->gameObject()->AddComponent<HingeJoint2D>();
  // Limits off on a breakable limb is saved as broken, and a running motor as freezed, so this one
  // hinge sets both flags.
  hinge->SetUseLimits(false);
  hinge->SetUseMotor(true);
  std::vector<LivingPart*> motors;
  for (PhysicalBehaviour* p : {torso, arm, leg}) {
    auto* living = p->gameObject()->AddComponent<LivingBehaviour>();
    auto* motor = p->gameObject()->AddComponent<LivingPart>();
    living->livingPart = motor;
    motor->humanBeh = body;
    // Gives 10, 20 and 30 to torso, arm and leg, so each force can be traced to its part.
    motor->force = 10.0f * static_cast<float>(motors.size() + 1);
    p->living = living;
    body->bodyPartsBeh.emplace_back(motor);
    motors.push_back(motor);
  }
  motors[1]->connectedJoint = hinge;
  motors[1]->canBreak = true;
  arm->living->health = 35;
  arm->living->isZombie = true;
  body->currentAnimationID = 2;
  // One entry fewer than there are body parts, which makes the save fall back on the live force
  // for the leg.
  body->savedPartForces = {1, 2};

  Select({leg});
  ContraptionData data = Save("Body");
  ASSERT_EQ(Sequence(), (std::vector<PhysicalBehaviour*>{torso, arm, leg}));
  ASSERT_EQ(data.creatures.size(), 1u);
  // The creature is named by the sequence number of its main object, the torso at 0.
  EXPECT_EQ(data.creatures[0].id, 0);
  EXPECT_EQ(data.creatures[0].animation, 2);
  // 1 and 2 come from the saved list and replace the live 10 and 20; the list ends there, so the
  // leg gives its own 30.
  EXPECT_EQ(data.creatures[0].forces, (std::vector<float>{1, 2, 30})) << "saved forces where the list reaches";
  const ModularObjectData& parts = data.modularObjects[0];
  // The torso is not in its own part list, so only the arm and the leg are counted.
  ASSERT_EQ(parts.livingParts.size(), 2u);
  EXPECT_FLOAT_EQ(parts.livingParts[0].health, 35);
  EXPECT_TRUE(parts.livingParts[0].broken);
  EXPECT_TRUE(parts.livingParts[0].freezed);
  EXPECT_TRUE(parts.livingParts[0].zombie);
  // The leg has no connected hinge that could be broken.
  EXPECT_FALSE(parts.livingParts[1].broken);
  EXPECT_EQ(parts.texturePixels.size(), 2u);

  // Living entries pair with part slots, so a slot without a living part still takes one.
  Object::DestroyImmediate(leg->living.get());
  leg->living = nullptr;
  Select({arm});
  data = Save("Body");
  ASSERT_EQ(data.modularObjects[0].livingParts.size(), 2u);
  EXPECT_FLOAT_EQ(data.modularObjects[0].livingParts[0].health, 35);
  // The leg's entry now holds the default health of 100. Without it the list would be shorter than
  // the parts and could no longer be read by index.
  EXPECT_FLOAT_EQ(data.modularObjects[0].livingParts[1].health, 100);
}

TEST_F(ContraptionSavingTest, CopyAndAutosaveWriteNoFile) {
  PhysicalBehaviour* box = Item({0, 1}, 5);
  Select({box});
  // A copy is kept in the cache under its name, where it can be picked like a saved contraption.
  ContraptionData copy = Save(ContraptionManager::kCopyName, true);
  ASSERT_TRUE(status);
  EXPECT_FALSE(Files::Exists(SavesFile("Copied")));
  ContraptionData cached;
  ModDatabase::SpritePtr icon;
  EXPECT_TRUE(cache->TryGetContraption("Copied", cached, icon)) << "a cell, no file";

  Select({box});
  ContraptionData autosave = Save(ContraptionManager::kAutosaveName, false, true);
  ASSERT_TRUE(status);
  EXPECT_EQ(autosave.name, "Autosave");
  // An autosave is handed back to the caller complete with its picture, but goes neither to a file
  // nor to the cache.
  EXPECT_FALSE(autosave.icon.empty());
  EXPECT_FALSE(Files::Exists(SavesFile("Autosave")));
  EXPECT_FALSE(cache->TryGetContraption("Autosave", cached, icon));
}

TEST_F(ContraptionSavingTest, TypedNamesStayInsideTheSavesFolder) {
  // Separators and dots in a name would otherwise lead out of the folder or into one that does not
  // exist.
  for (std::string name : {"../../escape", "a/b\\c", ".."}) {
    Select({Item({0, 1}, 5)});
    ContraptionData data = Save(name);
    ASSERT_TRUE(status) << name << ": " << status.error();
    // Looks for the file under the name from the record, since the typed one was changed on the
    // way.
    EXPECT_TRUE(Files::IsFile(SavesFile(data.name))) << name << " -> " << data.name;
    EXPECT_EQ(data.name.find('/'), std::string::npos);
  }
  auto files = Files::List(ContraptionSaving::path(), "*.bsave");
  ASSERT_TRUE(files);
  // Three files for three names show that no two of them were turned into the same file name.
  EXPECT_EQ(files->size(), 3u);
  EXPECT_FALSE(Files::Exists(Paths::persistentDataPath() + "/../escape.bsave"));
}

TEST_F(ContraptionSavingTest, TheBunkerItemRefusesSaveButNotAutosave) {
  manager->isSecretBunkerOpen = true;
  PhysicalBehaviour* box = Item({0, 1}, 5);
  PhysicalBehaviour* secret = Item({2, 1}, ContraptionManager::kSecretItemId);
  box->savedColor = Color(0.2f, 0.3f, 0.4f, 1);
  // Differs from savedColor, so a save that took the tint off before refusing would be noticed
  // below.
  box->spriteRenderer->color = Color(0.5f, 1, 0.5f, 1);  // the selection tint
  Select({box, secret});
  Save("Bunker");
  EXPECT_FALSE(status);
  EXPECT_FALSE(Files::Exists(SavesFile("Bunker")));
  // A successful save empties the selection; a refusal has to leave both items selected.
  EXPECT_EQ(SelectingManager::selectedObjects.size(), 2u);
  EXPECT_EQ(box->spriteRenderer->color, Color(0.5f, 1, 0.5f, 1)) << "a refused save changes nothing";
  StepSeconds(0.2);
  // The message comes with a delay: after 0.2 seconds it is not there yet, after 0.4 it is.
  EXPECT_FALSE(dialogueManager->dialogueWindow->activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(dialogueManager->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogueManager->informationText->text, "An error occurred in the matrix");
  EXPECT_EQ(dialogueManager->buttonsText[1]->text, "CcLoSeE");

  Select({box, secret});
  ContraptionData autosave = Save(ContraptionManager::kAutosaveName, false, true);
  ASSERT_TRUE(status);
  // An autosave does not refuse but drops the secret item and keeps the rest, so item 5 is all
  // that remains.
  EXPECT_EQ(autosave.objectsIDs, std::vector<int32_t>{5});
}

TEST_F(ContraptionSavingTest, AFailedSaveRestoresLayersAndOffersALog) {
  PhysicalBehaviour* box = Item({0, 1}, 5);
  box->gameObject()->SetLayer(3);
  // Without a camera no picture can be taken, which makes the save fail.
  manager->screenshotCamera = nullptr;
  Select({box});
  Save("NoCamera");
  EXPECT_FALSE(status);
  // 3 is neither the default layer nor the picture layer, so an item that was not put back would
  // show.
  EXPECT_EQ(box->gameObject()->layer(), 3);
  EXPECT_FALSE(Files::Exists(SavesFile("NoCamera")));
  ASSERT_TRUE(dialogueManager->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogueManager->informationText->text, ContraptionManager::kErrorText);
  EXPECT_EQ(dialogueManager->buttonsText[0]->text, "Save log");

  // The first button writes the log and then changes the same dialogue, so its text is read only
  // after some time has passed.
  dialogueManager->buttons[0]->Press();
  StepSeconds(0.5);
  const std::string& shown = dialogueManager->informationText->text;
  // A match at position 0 means that the text begins with this line; what follows it is the path
  // of the log.
  ASSERT_EQ(shown.rfind("Log file saved in:\n", 0), 0u) << shown;
  auto log = Files::ReadText(shown.substr(std::string("Log file saved in:\n").size()));
  ASSERT_TRUE(log);
  // The log has to name the cause, which the dialogue's general error text is not checked for.
  EXPECT_NE(log->find("no picture camera"), std::string::npos);
  EXPECT_EQ(dialogueManager->buttonsText[0]->text, "Share log");
}

}  // namespace
}  // namespace game
