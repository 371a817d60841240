/*
 * Gates, comparators, arithmetic, random, number and lerp blocks are wired to driver sockets, and
 * their outputs are checked as values and cables change. A driver gets its value through Send and
 * passes it on through Cable, and the result is read from the output socket or recorded at a sink.
 * Removing a cable is part of what is tested: its object is destroyed, a frame passes, and the
 * block must then behave as unwired. The lerp tests also follow the output over game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/object/Time.h"
#include "game/items/devices/Comparator.h"
#include "game/items/devices/LerpBlock.h"
#include "game/items/devices/LogicGate.h"
#include "game/items/devices/MathBlock.h"
#include "game/items/devices/NumberCell.h"
#include "game/items/devices/RandomizerCell.h"
#include "tests/game/items/devices/LogicFixture.h"

namespace game {
namespace {

using engine::Ref;
using Gate = LogicGate::GateType;

class LogicBlocksTest : public testing::LogicFixture {
 protected:
  // Going through AsNumber lets bool and number outputs share one check, with true read as 1 and
  // false as 0.
  static float Value(LogicSocket* socket) { return AsNumber(socket->CurrentValue); }
};

// A missing input counts as false. NAND therefore gives true both with nothing wired and with A
// alone true, while XNOR turns from true to false because A then differs from the absent B.
TEST_F(LogicBlocksTest, AGateWithNothingWiredAndAWiredTrueInputThatCountsOnlyWhileItsCableExists) {
  struct Case {
    Gate type;
    bool unwired;
    bool aTrueAlone;
  } cases[] = {{Gate::AND, false, false}, {Gate::OR, false, true},   {Gate::NOT, true, false}, {Gate::XOR, false, true},
               {Gate::XNOR, true, false}, {Gate::NAND, true, true}, {Gate::NOR, true, false}};
  for (const Case& c : cases) {
    LogicGate* gate = SpawnBlock<LogicGate>([&](LogicGate& g) { g.gateType = c.type; });
    EXPECT_EQ(Value(gate->output.get()), c.unwired) << LogicGate::GateName(c.type);
    LogicSocket* a = Driver(LogicSocketType::Bool);
    // The value is sent before the cable exists, so the gate has to pick it up at the moment of
    // wiring, with no later change to prompt it.
    Send(a, 1);
    Ref<WireBehaviour> cable = Cable(a, gate->inputA.get());
    EXPECT_EQ(Value(gate->output.get()), c.aTrueAlone) << LogicGate::GateName(c.type);
    engine::Object::Destroy(cable->gameObject());
    // The cable is gone only after a frame, and the output must then return to the unwired value
    // instead of keeping the last one.
    StepFrames(1);
    EXPECT_EQ(Value(gate->output.get()), c.unwired) << LogicGate::GateName(c.type) << " after unwiring";
  }
}

TEST_F(LogicBlocksTest, AGateShowsItsInputIndicatorsOnlyWhileWiredAndKeepsItsTypeInItsData) {
  // The gate's fields are filled in by the callback. The key given here is the one the test later
  // reads and writes in the stored data.
  LogicGate* gate = SpawnBlock<LogicGate>([](LogicGate& g) {
    auto* storedData = g.gameObject()->AddComponent<StoredData>();
    g.storedData = storedData;
    g.storedDataKey = "gate";
    g.leftIndicator = engine::GameObject::Create("Left", g.transform())->AddComponent<engine::SpriteRenderer>();
  });
  gate->SetXor();
  EXPECT_EQ(gate->storedData->GetFloat("gate"), 3);
  LogicSocket* a = Driver(LogicSocketType::Bool);
  Ref<WireBehaviour> cable = Cable(a, gate->inputA.get());
  EXPECT_TRUE(gate->leftIndicator->enabled());
  engine::Object::Destroy(cable->gameObject());
  StepFrames(1);
  EXPECT_FALSE(gate->leftIndicator->enabled());

  // The valid 5.7 comes first and makes the gate a NAND. If 9 or -1 changed the type afterwards,
  // the check behind the loop would see it.
  for (float stored : {5.7f, 9.0f, -1.0f}) {
    gate->storedData->SetFloat("gate", stored);
    gate->SetLoadedGateType();
  }
  EXPECT_EQ(gate->gateType, Gate::NAND) << "5.7 reads as NAND; undefined values leave it";
}

// The sink is connected and recorded before any input is wired, so an early result would be
// caught. B never sends and stays at its starting value; 5 against it gives 1 at first and 0 after
// SetLess.
TEST_F(LogicBlocksTest, AComparatorWaitsForBothInputsAndKeepsItsResultWhenOneIsUnwired) {
  Comparator* comparator = SpawnBlock<Comparator>();
  LogicSocket* a = Driver(LogicSocketType::Number, {-3, 2});
  LogicSocket* b = Driver(LogicSocketType::Number, {-3, 4});
  std::vector<float> results;
  auto* sink = MakeHost({3, 2})->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input);
  Cable(comparator->output.get(), sink);
  Record(sink, results);
  Send(a, 5);
  Ref<WireBehaviour> cableA = Cable(a, comparator->inputA.get());
  EXPECT_TRUE(results.empty()) << "nothing until both inputs are wired";
  Cable(b, comparator->inputB.get());
  EXPECT_EQ(results, (std::vector<float>{1}));
  comparator->SetLess();
  EXPECT_EQ(results, (std::vector<float>{1, 0}));
  engine::Object::Destroy(cableA->gameObject());
  StepFrames(1);
  // The list still has two entries, so unwiring A sent nothing at all, not even a repeat of the 0.
  EXPECT_EQ(results, (std::vector<float>{1, 0}));
}

// The margin scales with the numbers compared. Around 1 it is about 0.000001, so a gap of
// 0.0000005 passes and one of 0.00001 does not. Next to 0 it shrinks to almost nothing, which is
// why 0 and 0.000001 count as different.
TEST_F(LogicBlocksTest, EqualAllowsARelativeMillionth) {
  EXPECT_TRUE(Comparator::NearlyEqual(1.0f, 1.0000005f));
  EXPECT_FALSE(Comparator::NearlyEqual(1.0f, 1.00001f));
  EXPECT_TRUE(Comparator::NearlyEqual(0.0f, 0.0f));
  EXPECT_FALSE(Comparator::NearlyEqual(0.0f, 1e-6f));
}

// Division follows floating-point rules: 6 / 0 is infinity and 0 / 0 is not a number. The last
// step shows that the block recovers from that, giving 6 / 3 = 2 once B is wired.
TEST_F(LogicBlocksTest, DividingByZeroSendsInfinityOrNotANumber) {
  MathBlock* block = SpawnBlock<MathBlock>([](MathBlock& m) { m.operationType = MathBlock::OperationType::Divide; });
  StepFrames(1);
  LogicSocket* a = Driver(LogicSocketType::Number);
  Send(a, 6);
  Cable(a, block->inputA.get());
  EXPECT_TRUE(std::isinf(Value(block->output.get()))) << "B unwired counts as 0";
  Send(a, 0);
  EXPECT_TRUE(std::isnan(Value(block->output.get())));
  LogicSocket* b = Driver(LogicSocketType::Number, {-3, 4});
  Send(b, 3);
  Send(a, 6);
  Cable(b, block->inputB.get());
  EXPECT_EQ(Value(block->output.get()), 2);
}

TEST_F(LogicBlocksTest, ARandomCellDrawsWholeNumbersBetweenItsInputsHalvesToEven) {
  RandomizerCell* cell = SpawnBlock<RandomizerCell>();
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Two values are needed, since
  // always rounding down would also pass the first.
  cell->Send(2.5f);
  EXPECT_EQ(Value(cell->output.get()), 2);
  cell->Send(3.5f);
  EXPECT_EQ(Value(cell->output.get()), 4);
  LogicSocket* a = Driver(LogicSocketType::Number, {-3, 2});
  LogicSocket* b = Driver(LogicSocketType::Number, {-3, 4});
  // The larger bound is on A on purpose, so the cell has to accept its bounds in either order.
  // Both ends can be drawn.
  Send(a, 3);
  Send(b, 1);
  Cable(a, cell->inputA.get());
  Cable(b, cell->inputB.get());
  std::set<float> seen;
  // With three equally likely numbers, the chance that 200 draws miss one of them is so small that
  // the exact comparison below is practical.
  for (int i = 0; i < 200; ++i) {
    cell->Interact();
    seen.insert(Value(cell->output.get()));
  }
  EXPECT_EQ(seen, (std::set<float>{1, 2, 3}));
}

TEST_F(LogicBlocksTest, ANumberCellSendsItsParameterAndTakesNumbersWithinItsRange) {
  NumberCell* cell = SpawnBlock<NumberCell>([](NumberCell& c) {
    auto* parameter = c.gameObject()->AddComponent<ParameterBehaviour>();
    parameter->hasFloatParameter = true;
    parameter->_float = 0.5f;
    parameter->minValue = -10;
    parameter->maxValue = 10;
    // The listener is bound by the method's name as text, so renaming UpdateNumber means changing
    // this string as well.
    parameter->onFloatChanged.AddPersistent(&c, "UpdateNumber");
    c.parameterBehaviour = parameter;
  });
  StepFrames(1);
  EXPECT_EQ(Value(cell->output.get()), 0.5f);
  LogicSocket* in = Driver(LogicSocketType::Number);
  Send(in, 25);
  Cable(in, cell->input.get());
  // The 25 that was sent is cut to the parameter's maximum of 10 before it goes out.
  EXPECT_EQ(Value(cell->output.get()), 10) << "clamped to the parameter's range";
  EXPECT_EQ(NumberCell::FormatNumber(-3.25f), "-3.25");
  EXPECT_EQ(NumberCell::FormatNumber(12), "12");
}

class LerpBlockTest : public LogicBlocksTest {
 protected:
  // A stays unwired and counts as 0, so the block moves between 0 and 10. Wiring the sink can
  // already send values, and clearing the list leaves just those caused by the test itself.
  void SetUp() override {
    LogicBlocksTest::SetUp();
    lerp = SpawnBlock<LerpBlock>();
    StepFrames(1);
    LogicSocket* b = Driver(LogicSocketType::Number, {-3, 4});
    Send(b, 10);
    Cable(b, lerp->inputB.get());
    sink = MakeHost({3, 2})->AddSocket({}, LogicSocketType::Number, SocketDirection::Input);
    Cable(lerp->output.get(), sink);
    Record(sink, sent);
    sent.clear();
  }

  // Seconds of game time until the output first reads `target`.
  double Until(float target, double limit = 2) {
    // The time limit keeps a block that misses its target from hanging the test: the result is
    // then about 2 seconds, which fails the 0.5 second checks. Comparing for equality works
    // because a move ends on the exact target.
    double start = engine::Time::timeAsDouble();
    while (Value(lerp->output.get()) != target && engine::Time::timeAsDouble() - start < limit) StepFrames(1);
    return engine::Time::timeAsDouble() - start;
  }

  LerpBlock* lerp = nullptr;
  LogicSocket* sink = nullptr;
  std::vector<float> sent;
};

// With no time wired, a move lasts half a second. Neighbouring values may be equal, because steps
// are rounded to hundredths, but none may fall back.
TEST_F(LerpBlockTest, SwitchingOnRisesInHundredthsToTheExactTargetAndOffComesBack) {
  lerp->Interact();
  EXPECT_NEAR(Until(10), 0.5, 0.05);
  ASSERT_GT(sent.size(), 10u);
  for (size_t i = 1; i < sent.size(); ++i) {
    EXPECT_GE(sent[i], sent[i - 1]);
    // A value in hundredths times 100 is a whole number, apart from the small float error that the
    // tolerance allows.
    EXPECT_NEAR(sent[i] * 100, std::round(sent[i] * 100), 1e-3) << sent[i];
  }
  EXPECT_EQ(sent.back(), 10);
  lerp->Interact();
  EXPECT_NEAR(Until(0), 0.5, 0.05);
  EXPECT_EQ(sent.back(), 0);
}

// After 0.25 seconds the output is near 5. The way back covers half the distance but still takes
// the full 0.5 seconds, not 0.25, so the speed depends on where the turn happens.
TEST_F(LerpBlockTest, TurningBackHalfWayTakesTheFullDurationFromWhereItIs) {
  lerp->Interact();
  StepSeconds(0.25);
  float middle = Value(lerp->output.get());
  EXPECT_GT(middle, 3);
  EXPECT_LT(middle, 7);
  lerp->Interact();
  EXPECT_NEAR(Until(0), 0.5, 0.05);
}

TEST_F(LerpBlockTest, ATimeOfZeroJumpsAndUnwiringTheTimeDuringAMoveJumpsToTheTarget) {
  LogicSocket* time = Driver(LogicSocketType::Number, {-3, 6});
  Send(time, 2);
  Ref<WireBehaviour> cable = Cable(time, lerp->inputT.get());
  lerp->Interact();
  StepSeconds(0.5);
  // A quarter of the two seconds has passed. With the default half second the output would already
  // be at 10, so staying below 5 shows that the wired time is used.
  EXPECT_LT(Value(lerp->output.get()), 5) << "two seconds for the whole move";
  engine::Object::Destroy(cable->gameObject());
  StepFrames(1);
  EXPECT_EQ(Value(lerp->output.get()), 10);

  // The time is set while unwired, and the list is cleared after wiring, so the one recorded value
  // comes from Interact. No frame is stepped before the check: a time of zero must send the target
  // at once, with no values in between.
  Send(time, 0);
  Cable(time, lerp->inputT.get());
  sent.clear();
  lerp->Interact();
  EXPECT_EQ(sent, (std::vector<float>{0}));
}

}  // namespace
}  // namespace game
