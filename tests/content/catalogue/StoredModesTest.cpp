/*
 * Feeds stored floats to the logic gate and the comparator and checks which become a mode. Values
 * go in through `StoredData`, just as restored data would, and a refused one must leave the
 * default mode and log a warning naming the key. The gate runs through a table of cases, the
 * comparator through a short list of bad values and then one good one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/catalogue/LogicItems.h"
#include "engine/base/Log.h"
#include "game/core/StoredData.h"
#include "game/items/devices/Comparator.h"
#include "game/items/devices/LogicGate.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using Gate = game::LogicGate::GateType;
using Mode = game::Comparator::CompareMode;

// A saved scene hands the gate and the comparator their stored mode as a float; what a file
// gave is checked before it becomes a mode.
class StoredModesTest : public testing::CatalogueFixture {
 protected:
  // Restores `value` as the item's saved mode, as the scene restorer does.
  void Restore(engine::GameObject* item, const char* key, float value) {
    auto* data = item->GetComponent<game::StoredData>();
    ASSERT_NE(data, nullptr);
    // The value must be in the list before `OnDataLoaded` runs, since that call passes the data on
    // to the item.
    data->SetFloatList({{key, value}});
    data->OnDataLoaded();
  }
};

struct Case {
  float stored;
  bool refused;
  Gate read;  // when taken
};
// 2.5 is cut to 2, which is `NOT`. 6 is the highest value taken, so 7 and -1 probe just outside
// the range. Refused rows still fill in `read`, but it isn't looked at.
const Case kCases[] = {
    {1, false, Gate::OR},
    {6, false, Gate::NOR},
    {2.5f, false, Gate::NOT},  // cut toward zero, as older files expect
    {1e30f, true, Gate::AND},
    {-1e30f, true, Gate::AND},
    {std::numeric_limits<float>::quiet_NaN(), true, Gate::AND},
    {std::numeric_limits<float>::infinity(), true, Gate::AND},
    {7, true, Gate::AND},
    {-1, true, Gate::AND},
};

TEST_F(StoredModesTest, AGateTakesAStoredTypeInRangeAndRefusesAHugeOrNonFiniteOneWithAWarning) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored);
    engine::GameObject* item = Spawn(kLogicGateId, {0, 2, 0}, game::ItemCategory::Energetic);
    ASSERT_NE(item, nullptr);
    auto* gate = item->GetComponent<game::LogicGate>();
    // Created anew for each row and after the spawn, so the count of zero warnings below concerns
    // this restore alone.
    engine::LogCapture log;
    Restore(item, "gateType", c.stored);
    if (c.refused) {
      EXPECT_EQ(gate->gateType, Gate::AND) << "keeps its default";
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "gateType"));
    } else {
      EXPECT_EQ(gate->gateType, c.read);
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
    engine::Object::DestroyImmediate(item);
  }
}

TEST_F(StoredModesTest, AComparatorRefusesAHugeOrNonFiniteMode) {
  // 3 is one past `Equal`, the mode that 2 gives at the end of this test, so it checks the upper
  // edge as the other two check huge and non-finite input.
  for (float stored : {1e30f, std::numeric_limits<float>::quiet_NaN(), 3.0f}) {
    SCOPED_TRACE(stored);
    engine::GameObject* item = Spawn(kComparatorId, {0, 2, 0}, game::ItemCategory::Energetic);
    ASSERT_NE(item, nullptr);
    engine::LogCapture log;
    Restore(item, "compareMode", stored);
    EXPECT_EQ(item->GetComponent<game::Comparator>()->compareMode, Mode::Greater);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "compareMode"));
    engine::Object::DestroyImmediate(item);
  }
  engine::GameObject* item = Spawn(kComparatorId, {0, 2, 0}, game::ItemCategory::Energetic);
  // A valid value must still get through; without this, a comparator that refused everything would
  // pass.
  Restore(item, "compareMode", 2);
  EXPECT_EQ(item->GetComponent<game::Comparator>()->compareMode, Mode::Equal);
}

}  // namespace
}  // namespace content
