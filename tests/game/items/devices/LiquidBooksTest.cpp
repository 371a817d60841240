/*
 * A container's books are checked against its portions of liquid: colours, colour numbers, ids and
 * units must stay in step while liquid is inserted, pulled, pushed, extracted and mixed. The
 * fixture supplies one vessel whose container draws on its own source, plus helpers for liquid
 * kinds, pipes and bottles. Kinds are templates on inactive objects, and InsertLiquid returns the
 * portion made from one. The last test stands apart and covers the text form in which portions are
 * saved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../support/SandboxFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/items/devices/LiquidContainer.h"
#include "game/items/devices/LiquidContents.h"
#include "game/items/devices/LiquidMixer.h"
#include "game/items/devices/LiquidPipeBehaviour.h"
#include "game/items/devices/LiquidSource.h"
#include "game/items/devices/LiquidZone.h"
#include "game/living/HealingSyringe.h"

using namespace engine;

namespace game::testing {
namespace {

// A bare container with its own source, and liquid kinds made on inactive objects.
class LiquidBooksTest : public SandboxFixture {
 protected:
  // The source starts empty so that every unit found later has come through a pipe or was set by a
  // test. The closing frame lets the new components start before they are used.
  void SetUp() override {
    SandboxFixture::SetUp();
    GameObject* vessel = GameObject::Create("Vessel");
    vessel->transform()->SetPosition({0, 5, 0});
    vessel->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    source = vessel->AddComponent<LiquidSource>();
    source->fluidUnits = 0;
    container = vessel->AddComponent<LiquidContainer>();
    container->mainSource = source;
    container->liquidZone = vessel->AddComponent<LiquidZone>();
    StepFrames(1);
  }
  // Since the template's object is inactive, it stays out of ActiveCount, which the first test
  // expects to be 1 while two kinds and one portion exist.
  LiquidBehaviour* Kind(const std::string& name, int32_t id, Color color) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->color = color;
    object->AddComponent<CircleCollider2D>()->SetRadius(0.05f);
    auto* liquid = object->AddComponent<LiquidBehaviour>();
    liquid->id = id;
    liquid->spriteRenderer = renderer;
    return liquid;
  }
  // The link is made from both ends: the pipe knows its container and source, and the container
  // lists the pipe. Filling in one side alone would leave the connection half made.
  LiquidPipeBehaviour* PipeTo(LiquidSource* other) {
    auto* pipe = GameObject::Create("Pipe")->AddComponent<LiquidPipeBehaviour>();
    pipe->connectedContainer = container;
    pipe->connectedSource = other;
    container->connectedPipes.push_back(pipe);
    return pipe;
  }
  LiquidSource* Bottle(LiquidBehaviour* liquid, float units) {
    auto* bottle = GameObject::Create("Bottle")->AddComponent<LiquidSource>();
    bottle->fluidUnits = units;
    bottle->capacity = 100;
    bottle->liquid = liquid;
    return bottle;
  }

  LiquidSource* source = nullptr;
  LiquidContainer* container = nullptr;
};

// Colour numbers name the container's colours; a colour goes with its last portion, and
// the numbers above it move down so that the books stay in range.
TEST_F(LiquidBooksTest, AColourLeavesWithItsLastPortionAndTheOtherNumbersFollow) {
  LiquidBehaviour* red = Kind("Red", 1, {1, 0, 0, 1});
  LiquidBehaviour* blue = Kind("Blue", 2, {0, 0, 1, 1});
  LiquidBehaviour* a = container->InsertLiquid(red, nullptr);
  LiquidBehaviour* b = container->InsertLiquid(blue, nullptr);
  LiquidBehaviour* c = container->InsertLiquid(red, nullptr);
  EXPECT_EQ(container->containedLiquidsColors.size(), 2u);
  // The lists are filled in order of insertion. Red gets number 0, blue gets 1, and the second red
  // reuses 0 instead of adding a third colour.
  EXPECT_EQ(container->containedLiquidsNumber, (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(c->colorNumberInContainer, 0) << "the first equal colour";
  // Growth is repeated until it reports that the portion is full, so that the first small Extract
  // below has something to shrink.
  for (LiquidBehaviour* grown : {a, b, c})
    while (!grown->Growth(1)) {
    }

  // Extract returns true only on the call that removes the portion. The call that brings it down
  // to nothing still returns false, so emptying and removing take two calls.
  ASSERT_FALSE(a->Extract(1, &container->containedLiquids)) << "shrinks first";
  EXPECT_FALSE(a->Extract(100, &container->containedLiquids)) << "down to nothing";
  EXPECT_TRUE(a->Extract(100, &container->containedLiquids)) << "then goes";
  EXPECT_EQ(container->containedLiquidsColors.size(), 2u) << "red is still in the other portion";
  EXPECT_FALSE(c->Extract(100, &container->containedLiquids));
  EXPECT_TRUE(c->Extract(100, &container->containedLiquids));
  ASSERT_EQ(container->containedLiquidsColors.size(), 1u);
  // Blue held number 1 in a list of two colours. With red gone the list has one entry, so an
  // unchanged 1 would point past its end.
  EXPECT_EQ(b->colorNumberInContainer, 0) << "blue moved down";
  EXPECT_EQ(container->containedLiquidsNumber, std::vector<int32_t>{0});
  EXPECT_EQ(container->containedLiquidsId, std::vector<int32_t>{2});
  EXPECT_EQ(container->containedLiquids.size(), 1u);
  // The removed portions need a frame to be destroyed before the active ones are counted.
  StepFrames(1);
  EXPECT_EQ(LiquidBehaviour::ActiveCount, 1);
}

// Four seconds at 9 units a second move 36 units. The second pipe leads back to the container's
// own source, so it must neither add to the flow nor create liquid.
TEST_F(LiquidBooksTest, PullingBooksUnitsAndAFullPortionHoldsThirtyPointEightUnits) {
  LiquidBehaviour* water = Kind("Water", 0, {0, 0, 1, 1});
  LiquidSource* bottle = Bottle(water, 100);
  PipeTo(bottle);
  PipeTo(source);  // to itself: moves nothing
  container->SetPull(true);
  StepSeconds(4);
  EXPECT_NEAR(source->fluidUnits + bottle->fluidUnits, 100, 1e-3f) << "moved, none made";
  EXPECT_NEAR(source->fluidUnits, 9.0f * 4, 0.5f) << "9 units a second through one pipe";
  // 36 units: one full portion (2.8 x 11 = 30.8) and a second one growing.
  ASSERT_EQ(container->containedLiquids.size(), 2u);
  // A portion's width grows by 1 for every 11 units up to 2.8. The first 30.8 of the 36 units fill
  // one portion, and the other 5.2 give the second a width of about 0.47.
  EXPECT_NEAR(container->containedLiquids[0]->transform()->localScale().x, 2.8f, 0.16f);
  EXPECT_NEAR(container->containedLiquids[1]->transform()->localScale().x, (36.0f - 30.8f) / 11.0f, 0.2f);
}

TEST_F(LiquidBooksTest, PullingFromAnEmptySourceStopsAndPushOffEmptiesARemnant) {
  LiquidBehaviour* water = Kind("Water", 0, {0, 0, 1, 1});
  // The bottle has a liquid but no units, so pulling has nothing to move and must switch itself
  // off within two frames.
  PipeTo(Bottle(water, 0));
  container->SetPull(true);
  StepFrames(2);
  EXPECT_FALSE(container->isPulling);

  container->InsertLiquid(water, nullptr);
  container->InsertLiquid(water, nullptr);
  // No frame passes between push on and push off, so the remnant of 0.04 can't drain through
  // normal flow. Switching off has to clear it and take one portion along, leaving one of the two.
  source->fluidUnits = 0.04f;
  container->SetPush(true);
  container->SetPush(false);
  EXPECT_EQ(source->fluidUnits, 0);
  EXPECT_EQ(container->containedLiquids.size(), 1u) << "the last portion went";
}

// Two waits are at work. The liquid's own cooldown is in seconds, with -1 meaning that it acts
// once and never again. Apart from it, inserting has a short cooldown: with a liquid cooldown of
// 0, a second insert after 0.3 seconds does nothing, while one after 0.6 seconds works.
TEST_F(LiquidBooksTest, EffectCooldownsLimitHowOftenALiquidActs) {
  struct Case {
    const char* name;
    int32_t cooldown;
    double wait;
    size_t effects;
  };
  for (const Case& c : {Case{"once ever", -1, 4, 1}, Case{"again after 3 s", 3, 3.2, 2},
                        Case{"within 3 s", 3, 1, 1}, Case{"no cooldown", 0, 0.6, 2},
                        Case{"the insert cooldown", 0, 0.3, 1}}) {
    // Each case gets a new liquid and a new taker, so no effect counted in an earlier case can
    // spill into the next.
    LiquidBehaviour* healing = Kind("Healing", 7, {0, 1, 0, 1});
    healing->behaviours.push_back(healing->gameObject()->AddComponent<HealingSyringe>());
    healing->effectCooldownTime = c.cooldown;
    PhysicalBehaviour* part = SpawnProp({3, 1}, MaterialType::Flesh);
    auto* taker = part->gameObject()->AddComponent<LiquidSource>();
    taker->isLiquidAffects = true;
    taker->InsertLiquid(healing);
    StepSeconds(c.wait);
    taker->InsertLiquid(healing);
    // Each effect leaves one more HealingSyringe on the part, so the number of components is the
    // number of times the liquid acted.
    EXPECT_EQ(part->GetComponents<HealingSyringe>().size(), c.effects) << c.name;
  }
}

// Nine passes of 0.25 seconds take 2.25 seconds, just before the check at 2.3. The second of rest
// ends at 3.25, before the last check at 3.4. The container stays blocked through both.
TEST_F(LiquidBooksTest, MixingOneColourKeepsItAndGivesEveryPortionNumberZero) {
  LiquidBehaviour* red = Kind("Red", 1, {0.8f, 0.1f, 0.1f, 1});
  container->InsertLiquid(red, nullptr);
  container->InsertLiquid(red, nullptr);
  auto* mixer = container->gameObject()->AddComponent<LiquidMixer>();
  mixer->liquidContainer = container;
  // The template is white, so a portion that took its colour from there and not from the mix would
  // fail the check for 0.8 red.
  mixer->liquidTemplate = Kind("Mixed", 9, Color::white())->gameObject();
  mixer->Interact();
  EXPECT_TRUE(container->isBlockedState);
  StepSeconds(2.3);
  EXPECT_FALSE(mixer->isMixing) << "9 passes of 0.25 s";
  EXPECT_TRUE(container->isBlockedState) << "and a second's rest";
  StepSeconds(1.1);
  EXPECT_FALSE(container->isBlockedState);
  ASSERT_EQ(container->containedLiquidsColors.size(), 1u);
  for (const auto& portion : container->containedLiquids) {
    EXPECT_NEAR(portion->color().r, 0.8f, 1e-5f);
    EXPECT_EQ(portion->colorNumberInContainer, 0);
  }
  // The source must hand out the mixed liquid from now on, or further inserts would bring back the
  // old one.
  EXPECT_EQ(source->liquid.get(), mixer->mixedLiquid.get());
}

TEST_F(LiquidBooksTest, AnEmptyContainerMixesWithoutMakingAColour) {
  auto* mixer = container->gameObject()->AddComponent<LiquidMixer>();
  mixer->liquidContainer = container;
  mixer->Interact();
  StepSeconds(3.5);
  EXPECT_TRUE(container->containedLiquidsColors.empty());
  EXPECT_FALSE(std::isnan(mixer->combinedColor.r));
}

TEST(LiquidContentsTest, SavedPortionsReadBackAndBadEntriesAreLeftOut) {
  // Each portion is an id, a fill and a colour, written in that order. The values differ between
  // the two so that swapped fields or entries would show.
  std::vector<SavedPortion> portions = {{0, 1, {0.1f, 0.2f, 0.3f, 1}}, {5, 0.25f, {1, 0, 0.5f, 0.9f}}};
  std::vector<SavedPortion> back = ParseLiquidContents(FormatLiquidContents(portions));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].id, 5);
  EXPECT_FLOAT_EQ(back[1].fill, 0.25f);
  EXPECT_FLOAT_EQ(back[0].color.g, 0.2f);

  struct Case {
    const char* text;
    size_t kept;
  };
  // An entry needs exactly six numbers, and entries are separated by semicolons. A fill of 0.5 or
  // 1 is kept, while -1, 2 and nan drop the entry. Colours are treated more gently: 9 and -3 are
  // out of range, yet the entry stays.
  for (const Case& c : {Case{"", 0}, Case{"1 0.5 0 0 0 1", 1}, Case{"1 nan 0 0 0 1", 0}, Case{"1 -1 0 0 0 1", 0},
                        Case{"1 2 0 0 0 1", 0}, Case{"x y", 0}, Case{"1 0.5 0 0 0 1 7", 0},
                        Case{"1 0.5 9 -3 0 1;2 1 0 0 0 1", 2}})
    EXPECT_EQ(ParseLiquidContents(c.text).size(), c.kept) << "'" << c.text << "'";
  EXPECT_FLOAT_EQ(ParseLiquidContents("1 0.5 9 -3 0 1")[0].color.r, 1.0f) << "colours clamped";
}

}  // namespace
}  // namespace game::testing
