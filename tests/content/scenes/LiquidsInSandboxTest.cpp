/*
 * Plays the liquid devices in the sandbox the way a player does: vessels are spawned, left to
 * settle, joined with pipes drawn by mouse and switched from their menus, and the result is read
 * after stepping time. The first fixture supplies an empty world and the pipe drawing; its tests
 * cover filling, drawing on screen, mixing, spilling and exchange with a body. LiquidsSavedTest
 * builds on it: it saves a partly filled flask with its bottle and pipe, then rebuilds them from
 * the record, both intact and with damaged values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "SandboxPointer.h"
#include "content/catalogue/Liquids.h"
#include "engine/base/Log.h"
#include "engine/object/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "game/core/ActionManager.h"
#include "game/core/ContraptionData.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/StoredData.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/items/devices/LiquidContainer.h"
#include "game/items/devices/LiquidMixer.h"
#include "game/items/devices/LiquidPipeBehaviour.h"
#include "game/items/devices/LiquidSource.h"
#include "game/living/HealingSyringe.h"
#include "game/living/InvulnerabilitySyringe.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/SharpConnector.h"
#include "game/scene/ContraptionManager.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/WaterCamera.h"
#include "game/tools/WireBehaviour.h"

namespace content::testing {
namespace {

using engine::Vec2;

// Liquids in the real sandbox: catalogue vessels and bottles joined by pipes drawn with
// the cable tool, switched from the vessels' own menus.
class LiquidsInSandboxTest : public HumanPlayFixture {
 protected:
  // Clearing the world asks for confirmation, so the dialogue gets half a second to open before
  // its "Positive" button is pressed; Find() would otherwise have nothing to return.
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandbox();
    // The scene's own props would fall about the vessels.
    Press(ButtonCaptioned("Clear World"));
    engine.StepSeconds(0.5);
    Press(engine::GameObject::Find("Positive")->GetComponent<engine::Button>());
    engine.StepFrames(2);
  }

  // Null for an item that failed to spawn as well as for one that is no container, so callers can
  // pass the result of a search straight in.
  static game::LiquidContainer* ContainerOf(game::PhysicalBehaviour* item) {
    return item ? item->GetComponent<game::LiquidContainer>() : nullptr;
  }
  static game::LiquidSource* SourceOf(game::PhysicalBehaviour* item) {
    return item ? item->GetComponent<game::LiquidSource>() : nullptr;
  }
  static Vec2 Mid(const engine::Transform* t) { return At(t); }

  // Chooses the pipe in the tool bar and drags it from `from` to `to`.
  game::LiquidPipeBehaviour* DrawPipe(Vec2 from, Vec2 to) {
    // The count before the drag tells a new wire from older ones: a drag that made none, or more
    // than one, returns null instead of an unrelated pipe.
    size_t before = game::ActionManager::Instance()->createdWires.size();
    Press(ButtonCaptioned("Pipe"));
    SandboxPointer pointer(engine);
    pointer.PressAt(ToScreen(from));
    // The pointer travels over ten frames, so the tool sees a drag rather than a jump.
    pointer.MoveTo(ToScreen(to), 10);
    pointer.Release();
    engine.StepFrames(2);
    // The tool bar goes back to "Move" before the result is checked, so that later presses do not
    // draw another pipe even when this one failed.
    Press(ButtonCaptioned("Move"));
    const auto& wires = game::ActionManager::Instance()->createdWires;
    if (wires.size() != before + 1 || !wires.back()) return nullptr;
    // This too gives null when the new wire is some other kind of cable.
    return wires.back()->GetComponent<game::LiquidPipeBehaviour>();
  }
  static int PortionsInWorld() { return static_cast<int>(engine::FindObjectsOfType<game::LiquidBehaviour>().size()); }
};

TEST_F(LiquidsInSandboxTest, ABottleFillsAFlaskThroughAPipeUntilTheFlaskIsFull) {
  game::PhysicalBehaviour* flask = SpawnAt(kFlaskId, {-1.0f, 0.8f});
  game::PhysicalBehaviour* first = SpawnAt(kWaterBottleId, {1.5f, 0.5f});
  game::PhysicalBehaviour* second = SpawnAt(kHealingLiquidId, {3.0f, 0.5f});
  // Spawned items drop and come to rest first, because the pipe's ends are aimed at their current
  // positions.
  engine.StepSeconds(1);
  game::LiquidPipeBehaviour* pipe = DrawPipe(At(flask->transform()), At(first->transform()));
  ASSERT_NE(pipe, nullptr) << "a pipe cable";
  EXPECT_TRUE(pipe->isConnected);
  ASSERT_NE(DrawPipe(At(flask->transform()), At(second->transform())), nullptr);
  game::LiquidContainer* container = ContainerOf(flask);
  ASSERT_EQ(container->connectedPipes.size(), 2u);
  // Joining the vessels must not move liquid by itself; the flow starts with "Pull".
  EXPECT_EQ(game::LiquidBehaviour::ActiveCount, 0);

  ChooseFromMenu(At(flask->transform()), "Pull");
  EXPECT_TRUE(container->isPulling);
  EXPECT_EQ(container->stateText->text, "PULLING");
  engine.StepSeconds(1);
  EXPECT_GT(game::LiquidBehaviour::ActiveCount, 0) << "portions flow in";
  engine.StepSeconds(8);

  EXPECT_FALSE(container->isPulling) << "stopped by itself";
  EXPECT_EQ(container->stateText->text, "IDLE");
  // The flask holds 100 units. Three portions of 30.8 make 92.4, so a fourth has to begin for the
  // last 7.6, which explains the count of four below.
  EXPECT_GE(container->mainSource->fluidUnits, container->capacity);
  // The flask starts empty, so the 200 units are what the two bottles held together. The sum
  // catches units lost or created on the way.
  float left = SourceOf(first)->fluidUnits + SourceOf(second)->fluidUnits;
  EXPECT_NEAR(left + container->mainSource->fluidUnits, 200.0f, 0.5f) << "units moved, none made";
  // 30.8 units a portion: three full ones and a fourth growing.
  EXPECT_EQ(container->containedLiquids.size(), 4u);
  // Colours are counted once per liquid, not per portion: four portions, two colours.
  EXPECT_EQ(container->containedLiquidsColors.size(), 2u) << "water and healing liquid";
  for (const auto& portion : container->containedLiquids) {
    ASSERT_TRUE(portion);
    EXPECT_EQ(portion->transform()->parent(), flask->transform());
    EXPECT_TRUE(portion->maskedSprite->enabled()) << "clipped to the flask";
  }
}

// The liquid layer is drawn by the water camera only, into its texture, and shows on the
// screen through the quad in front of the main camera.
TEST_F(LiquidsInSandboxTest, LiquidFlowingBetweenTwoFlasksIsDrawnByTheWaterCamera) {
  // The first flask is filled from the bottle and then serves as the source for the second, so
  // liquid flows from one container into another.
  game::PhysicalBehaviour* giver = SpawnAt(kFlaskId, {-1.0f, 0.8f});
  game::PhysicalBehaviour* taker = SpawnAt(kFlaskId, {1.2f, 0.8f});
  game::PhysicalBehaviour* bottle = SpawnAt(kPoisonLiquidId, {-3.0f, 0.5f});
  engine.StepSeconds(1);
  ASSERT_NE(DrawPipe(At(giver->transform()), At(bottle->transform())), nullptr);
  ChooseFromMenu(At(giver->transform()), "Pull");
  engine.StepSeconds(9);
  ASSERT_NE(DrawPipe(At(taker->transform()), At(giver->transform())), nullptr);
  ChooseFromMenu(At(taker->transform()), "Pull");
  // Short enough that the second flask is still filling; the picture is to be taken during the
  // flow, as the assertion below makes sure.
  engine.StepSeconds(4);
  ASSERT_TRUE(ContainerOf(taker)->isPulling);

  auto* water = engine::FindObjectOfType<game::WaterCamera>();
  ASSERT_NE(water, nullptr) << "placed in the sandbox";
  EXPECT_TRUE(water->thisCamera->enabled());
  ASSERT_TRUE(water->runtimeTarget());
  auto* quad = water->rendererTransform->GetComponent<engine::Renderer>();
  EXPECT_TRUE(quad->enabled());
  // Each layer has one bit in the culling mask, and a cleared bit means that the camera skips that
  // layer.
  EXPECT_EQ(engine::Camera::main()->cullingMask & (1 << game::LiquidBehaviour::kLiquidLayer), 0)
      << "the main camera leaves the liquid to it";
  auto shot = engine::Graphics::Screenshot("liquid_between_flasks.png");
  EXPECT_TRUE(shot.ok()) << shot.error();

  // Poison is purple: it shows inside the receiving flask, drawn through the quad.
  auto screen = engine::Graphics::CaptureScreen();
  ASSERT_TRUE(screen.ok()) << screen.error();
  // Aims 0.3 below the flask's centre, where the liquid gathers while the flask is not yet full.
  engine::Vec2 inside = ToScreen(At(taker->transform()) + Vec2{0, -0.3f});
  // Counts purple pixels in a square of 25 by 25, 625 in all. More than 40 must match, so a few
  // stray pixels do not pass, while gaps and flask edges do no harm.
  int purple = 0;
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -12; dx <= 12; ++dx) {
      engine::Color c = (*screen)->GetPixel(static_cast<int>(inside.x) + dx, static_cast<int>(inside.y) + dy);
      // Purple means blue and red both stand clear of green: (0.5, 0.3, 0.6) counts, while a grey
      // with equal channels does not, however bright it is.
      if (c.b > c.g + 0.1f && c.r > c.g + 0.05f) ++purple;
    }
  EXPECT_GT(purple, 40) << "liquid drawn in the flask it flows into";
  // The quad's own copy of the liquid screen material shows the camera's screen-sized picture.
  EXPECT_EQ(quad->sharedMaterial()->mainTexture(), water->runtimeTarget());
  EXPECT_EQ(water->runtimeTarget()->width(), engine::Graphics::screenWidth());
  EXPECT_EQ(water->runtimeTarget()->height(), engine::Graphics::screenHeight());
}

TEST_F(LiquidsInSandboxTest, TheMixerBlendsTwoLiquidsAndMakesItsRecipe) {
  game::PhysicalBehaviour* mixer = SpawnAt(kLiquidMixerId, {-1.0f, 0.9f});
  game::PhysicalBehaviour* healing = SpawnAt(kHealingLiquidId, {1.5f, 0.5f});
  game::PhysicalBehaviour* adrenaline = SpawnAt(kAdrenalineLiquidId, {3.0f, 0.5f});
  engine.StepSeconds(1);
  ASSERT_NE(DrawPipe(At(mixer->transform()), At(healing->transform())), nullptr);
  ASSERT_NE(DrawPipe(At(mixer->transform()), At(adrenaline->transform())), nullptr);
  ChooseFromMenu(At(mixer->transform()), "Pull");
  engine.StepSeconds(8);
  game::LiquidContainer* container = ContainerOf(mixer);
  // Both liquids must have arrived before mixing starts, or the single colour found at the end
  // would prove nothing.
  ASSERT_GE(container->containedLiquidsColors.size(), 2u);

  ChooseFromMenu(At(mixer->transform()), "Activate");
  auto* device = mixer->GetComponent<game::LiquidMixer>();
  EXPECT_TRUE(device->isMixing);
  EXPECT_EQ(container->stateText->text, "MIXING");
  // This has to be tried while the mixing still runs; it is over within the four seconds stepped
  // next.
  ChooseFromMenu(At(mixer->transform()), "Pull");
  EXPECT_FALSE(container->isPulling) << "blocked while mixing";
  engine.StepSeconds(4);

  EXPECT_FALSE(device->isMixing);
  EXPECT_FALSE(container->isBlockedState);
  EXPECT_EQ(container->containedLiquidsColors.size(), 1u) << "one colour";
  ASSERT_FALSE(container->containedLiquids.empty());
  for (const auto& portion : container->containedLiquids) {
    ASSERT_TRUE(portion);
    // With one colour left, each portion must have been moved to index 0; an old index would point
    // past the end of the colour list.
    EXPECT_EQ(portion->colorNumberInContainer, 0);
    EXPECT_EQ(portion->behaviours.size(), 2u) << "the healing and the adrenaline effect";
    ASSERT_EQ(portion->secretBehaviours.size(), 1u) << "healing with adrenaline";
    // The recipe's result is recognised by its type, since the list holds a more general one.
    EXPECT_NE(dynamic_cast<game::InvulnerabilitySyringe*>(portion->secretBehaviours[0].get()), nullptr);
  }
  ASSERT_TRUE(device->mixedLiquid);
  // Compared by identity: the source must give out the mixer's new liquid itself, not one of the
  // two it started from.
  EXPECT_EQ(container->mainSource->liquid.get(), device->mixedLiquid.get()) << "what it gives from now on";
}

TEST_F(LiquidsInSandboxTest, ABrokenFlaskSpillsItsLiquidWhichThenDriesUp) {
  game::PhysicalBehaviour* flask = SpawnAt(kFlaskId, {-1.0f, 0.8f});
  game::PhysicalBehaviour* bottle = SpawnAt(kWaterBottleId, {1.5f, 0.5f});
  engine.StepSeconds(1);
  ASSERT_NE(DrawPipe(At(flask->transform()), At(bottle->transform())), nullptr);
  ChooseFromMenu(At(flask->transform()), "Pull");
  engine.StepSeconds(5);
  game::LiquidContainer* container = ContainerOf(flask);
  // The list is copied before the flask breaks, because the container's own list cannot be relied
  // on afterwards. The references turn empty when a portion is destroyed, which is what tells
  // spilled from dried up below.
  std::vector<engine::Ref<game::LiquidBehaviour>> portions = container->containedLiquids;
  // Several portions are needed to show that the whole content spills, not just the one that was
  // growing.
  ASSERT_GE(portions.size(), 2u);

  flask->GetComponent<game::DestructionBehaviour>()->Destruct();
  engine.StepSeconds(1);
  for (const auto& portion : portions) {
    ASSERT_TRUE(portion) << "spilled, not gone";
    // A portion still parented to the flask would have been destroyed along with it.
    EXPECT_EQ(portion->transform()->parent(), nullptr);
    EXPECT_FALSE(portion->maskedSprite->enabled()) << "no longer clipped to a flask";
    EXPECT_FALSE(portion->currentContainer);
  }
  EXPECT_GT(game::LiquidBehaviour::ActiveCount, 0);
  // Together with the second already stepped, the portions have ten seconds to dry up.
  engine.StepSeconds(9);
  for (const auto& portion : portions) EXPECT_FALSE(portion) << "dried up";
  EXPECT_EQ(game::LiquidBehaviour::ActiveCount, 0) << "the water camera goes off";
}

// Healing liquid pushed into a body part hands the part its effect the way a needle does;
// a pipe that pulls from a body draws its blood.
TEST_F(LiquidsInSandboxTest, LiquidPushedIntoABodyActsOnItAndPullingDrawsItsBlood) {
  body = SpawnHuman({4, 1.6f});
  ASSERT_NE(body, nullptr);
  game::PhysicalBehaviour* flask = SpawnAt(kFlaskId, {-1.0f, 0.8f});
  game::PhysicalBehaviour* bottle = SpawnAt(kHealingLiquidId, {1.0f, 0.5f});
  engine.StepSeconds(1);
  ASSERT_NE(DrawPipe(At(flask->transform()), At(bottle->transform())), nullptr);
  ChooseFromMenu(At(flask->transform()), "Pull");
  engine.StepSeconds(4);
  game::LiquidContainer* container = ContainerOf(flask);
  // The flask needs a supply worth pushing; with nearly nothing in it the later checks could fail
  // for want of liquid.
  ASSERT_GT(container->mainSource->fluidUnits, 20.0f);

  auto* part = body->GetComponent<game::PhysicalBehaviour>();
  ASSERT_NE(part, nullptr) << "the torso";
  game::LiquidPipeBehaviour* pipe = DrawPipe(At(flask->transform()), At(part->transform()));
  ASSERT_NE(pipe, nullptr);
  // `part` is read from the pipe's source next, so a pipe that ended on nothing has to stop the
  // test here.
  ASSERT_TRUE(pipe->connectedSource);
  // The pipe ends on whichever part lies in front there.
  part = pipe->connectedSource->GetComponent<game::PhysicalBehaviour>();
  ASSERT_NE(part->GetComponent<game::LivingBehaviour>(), nullptr) << "the pipe ends on a body part";
  // Measured right before "Push", after the pipe was drawn, so the drop comes from the push alone.
  float before = container->mainSource->fluidUnits;
  ChooseFromMenu(At(flask->transform()), "Push");
  engine.StepSeconds(1.5);
  EXPECT_LT(container->mainSource->fluidUnits, before);
  EXPECT_FALSE(part->GetComponents<game::HealingSyringe>().empty()) << "the effect reached the part";
  // The effect is also entered by name in the part's list of active syringes, the same list a real
  // needle would use.
  const auto& given = part->sharpConnector->activeSyringes;
  EXPECT_NE(std::find(given.begin(), given.end(), "HealingSyringe"), given.end());

  // The flask is emptied so that the next pull has its whole capacity to fill. The source's unit
  // count is set to zero separately from taking out the portions.
  ChooseFromMenu(At(flask->transform()), "Stop");
  while (!container->containedLiquids.empty()) container->ExtractLiquid();
  container->mainSource->fluidUnits = 0;
  game::LivingBleedingSystem* blood = body->bleedingSystem.get();
  ASSERT_NE(blood, nullptr);
  // Taken after the push and just before the pull, so only blood drawn by the pipe counts.
  float full = blood->BloodAmount();
  ChooseFromMenu(At(flask->transform()), "Pull");
  engine.StepSeconds(2);
  // At 22 blood a unit, a loss of 100 is about 4.5 units drawn, well beyond a trickle.
  EXPECT_LT(blood->BloodAmount(), full - 100) << "22 blood a unit";
  // The bottle's pipe is still attached, so healing liquid may flow in beside the blood; one
  // portion of blood is enough.
  EXPECT_TRUE(std::any_of(container->containedLiquids.begin(), container->containedLiquids.end(),
                          [](const auto& portion) { return portion && portion->isBlood; }))
      << "blood flows in";
}

class LiquidsSavedTest : public LiquidsInSandboxTest {
 protected:
  // A flask half filled from a bottle through a pipe, saved with the bottle.
  void SaveHalfFullFlask() {
    flask = SpawnAt(kFlaskId, {-1.0f, 0.8f});
    bottle = SpawnAt(kWaterBottleId, {1.5f, 0.5f});
    engine.StepSeconds(1);
    ASSERT_NE(DrawPipe(At(flask->transform()), At(bottle->transform())), nullptr);
    ChooseFromMenu(At(flask->transform()), "Pull");
    // The time is chosen to stop the flask part way; the range asserted below guards that choice.
    engine.StepSeconds(5.5);
    ChooseFromMenu(At(flask->transform()), "Stop");
    engine.StepFrames(2);
    // Read after "Stop" and two more frames, so that the amount no longer changes before it is
    // saved.
    units = ContainerOf(flask)->mainSource->fluidUnits;
    ASSERT_GT(units, 30.0f);
    // Below 70 leaves room for the copy to take in more later; above 30 means that losing the
    // content cannot go unnoticed.
    ASSERT_LT(units, 70.0f);
    portions = ContainerOf(flask)->containedLiquids.size();
    // The contraption is made from the selected objects. Both ends of the pipe have to be among
    // them for the pipe to be saved, as the wire count confirms.
    game::SelectingManager::selectedObjects = {flask, bottle};
    engine::Vec3 centre;
    ASSERT_TRUE(game::ContraptionManager::Instance->SaveContraption("Liquids", record, centre, true, false).ok());
    ASSERT_EQ(record.wires.size(), 1u) << "the pipe";
  }
  // Spawns a second set from `record` while the originals stay in the world. Callers therefore
  // look for the copies in the returned list, not in the whole scene.
  std::vector<game::PhysicalBehaviour*> Rebuild(Vec2 at) {
    game::SpawnManager::Instance->SelectContraption(record);
    std::vector<game::PhysicalBehaviour*> spawned;
    game::SpawnManager::Instance->SpawnContraption(spawned, at);
    engine.StepSeconds(0.5);
    return spawned;
  }
  // Returns the first match, or null if there is none; the contraption holds one item of each
  // kind, so the first is the right one.
  static game::PhysicalBehaviour* WithItem(const std::vector<game::PhysicalBehaviour*>& list, int32_t id) {
    for (auto* p : list)
      if (p && p->itemID == id) return p;
    return nullptr;
  }
  // The flask's data is recognised by the units key it contains. The result points into `record`,
  // so it must be fetched after `record` holds the save that is to be edited.
  game::SavedStoredData* SavedFlaskData() {
    for (auto& saved : record.savedStoredData)
      if (saved.floats)
        for (auto& f : *saved.floats)
          if (f.id == game::LiquidContainer::kUnitsKey) return &saved;
    return nullptr;
  }
  // Changes an entry that exists and adds none. value() needs `floats` to be set, which holds for
  // a result of SavedFlaskData().
  static void SetSaved(game::SavedStoredData& saved, const std::string& key, float value) {
    for (auto& f : saved.floats.value())
      if (f.id == key) f.value = value;
  }

  game::PhysicalBehaviour* flask = nullptr;
  game::PhysicalBehaviour* bottle = nullptr;
  game::ContraptionData record;
  // The amount and the number of portions at the moment of saving, which the rebuilt flask has to
  // match.
  float units = 0;
  size_t portions = 0;
};

TEST_F(LiquidsSavedTest, AHalfFullFlaskAndItsPipeComeBackFromASave) {
  SaveHalfFullFlask();
  std::vector<game::PhysicalBehaviour*> spawned = Rebuild({5.5f, 1.2f});
  // Held as a Ref because time is stepped further down: it turns empty if the copy breaks, where a
  // raw pointer would dangle.
  engine::Ref<game::LiquidContainer> copy = ContainerOf(WithItem(spawned, kFlaskId));
  ASSERT_TRUE(copy);
  // Makes sure that the checks below look at the rebuilt flask and not at the original still
  // standing in the world.
  ASSERT_NE(copy.get(), ContainerOf(flask));
  ASSERT_TRUE(copy->mainSource);
  // The flask was stopped before saving, so the half second stepped in Rebuild() must not change
  // the amount.
  EXPECT_FLOAT_EQ(copy->mainSource->fluidUnits, units);
  EXPECT_EQ(copy->containedLiquids.size(), portions);
  ASSERT_EQ(copy->connectedPipes.size(), 1u) << "the pipe joins the copies";
  ASSERT_TRUE(copy->connectedPipes[0]);
  // The pipe must lead to the copied bottle; one that joined the original bottle would fail here.
  EXPECT_EQ(copy->connectedPipes[0]->connectedSource.get(), SourceOf(WithItem(spawned, kWaterBottleId)));

  ChooseFromMenu(At(copy->transform()), "Pull");
  engine.StepSeconds(1);
  ASSERT_TRUE(copy) << "still whole";
  EXPECT_GT(copy->mainSource->fluidUnits, units) << "and still works";
}

TEST_F(LiquidsSavedTest, BadSavedAmountsAreClampedAndAPipeToAMissingObjectIsLeftOut) {
  SaveHalfFullFlask();
  struct Case {
    const char* name;
    float saved;
    float restored;
  };
  // Comparisons with NaN are false, so it can slip through a plain range check; it gets a case of
  // its own and must come back as 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{"negative", -40, 0}, Case{"not a number", nan, 0}, Case{"above capacity", 1e6f, 100}}) {
    game::ContraptionData bad = record;
    // After the swap `bad` keeps the untouched save and `record` holds the copy to damage, because
    // SavedFlaskData() and Rebuild() both work on `record`. The swap at the end of the round
    // restores it, so the damage of one case does not reach the next.
    std::swap(bad, record);
    game::SavedStoredData* saved = SavedFlaskData();
    ASSERT_NE(saved, nullptr);
    SetSaved(*saved, game::LiquidContainer::kUnitsKey, c.saved);
    // The pipe's far end names an object that is not in the save.
    record.wires[0].secondConnectedNumber = 57;
    // Capturing starts before the rebuild, since the warnings are logged while the contraption is
    // spawned.
    engine::LogCapture log;
    // Copies from earlier rounds are still in the world at the same place, but the returned list
    // holds this round's items only.
    std::vector<game::PhysicalBehaviour*> spawned = Rebuild({5.5f, 1.2f});
    game::LiquidContainer* copy = ContainerOf(WithItem(spawned, kFlaskId));
    ASSERT_NE(copy, nullptr) << c.name;
    EXPECT_FLOAT_EQ(copy->mainSource->fluidUnits, c.restored) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Saved liquid")) << c.name;
    // The broken pipe is dropped entirely, so the flask must not keep an entry for it.
    EXPECT_TRUE(copy->connectedPipes.empty()) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not in the save")) << c.name;
    std::swap(bad, record);
  }
}

}  // namespace
}  // namespace content::testing
