#include "engine/ui/Dropdown.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using DropdownTest = UiFixture;

TEST_F(DropdownTest, ChoosingFromTheListSetsTheValueAndCaption) {
  RectTransform* box = Box("dropdown", nullptr, {0, 100}, {200, 30});
  auto* dd = box->gameObject()->AddComponent<Dropdown>();
  RectTransform* caption = Box("caption", box->transform(), {}, {200, 30}, false);
  dd->captionText = caption->gameObject()->AddComponent<Text>();
  dd->AddOptions({"Red", "Green", "Blue"});
  std::vector<int> seen;
  dd->onValueChanged += [&](int v) { seen.push_back(v); };
  EXPECT_EQ(dd->captionText.get()->text, "Red");

  Click(At({0, 100}));
  ASSERT_TRUE(dd->IsExpanded());
  // Items hang below the box, itemHeight apart: the third one's middle.
  Click(At({0, 100 - 15 - dd->itemHeight * 2.5f}));
  engine.StepFrame();
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(dd->captionText.get()->text, "Blue");

  Click(At({0, 100}));
  Click(At({300, -250}));  // outside the list: the blocker closes it
  engine.StepFrame();
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value(), 2);

  dd->SetValue(2);
  dd->SetValue(99);  // clamped to the last: no change
  dd->SetValueWithoutNotify(0);
  EXPECT_EQ(seen, (std::vector<int>{2}));
  EXPECT_EQ(dd->captionText.get()->text, "Red");
  dd->ClearOptions();
  EXPECT_EQ(dd->captionText.get()->text, "");
}

}  // namespace
}  // namespace engine
