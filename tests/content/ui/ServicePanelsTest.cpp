/*
 * Builds four small interface services and checks each through the object its builder returns. The
 * colour picker and the inspector are opened, changed and closed by their buttons. The statistics
 * overlay and the world notification are left to run for a fraction of a second before their state
 * is read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../game/support/SandboxFixture.h"
#include "content/ui/ServicePanels.h"
#include "engine/io/Prefs.h"
#include "engine/object/Templates.h"
#include "engine/ui/Canvas.h"
#include "game/core/ColorPickerManager.h"
#include "game/core/InspectManager.h"
#include "game/core/StatsDisplay.h"
#include "game/core/WorldNotificationManager.h"
#include "game/living/LivingBehaviour.h"

namespace content {
namespace {

using engine::Color;

class ServicePanelsTest : public game::testing::SandboxFixture {
 protected:
  engine::Transform* Canvas() { return engine::Canvas::Create("Canvas")->transform(); }
};

TEST_F(ServicePanelsTest, ColorPickerSlidersEditTheColourAndFollowTheStartColour) {
  game::ColorPickerManager* m = BuildColorPickerPanel(Canvas());
  EXPECT_EQ(game::ColorPickerManager::Instance, m);
  EXPECT_FALSE(m->colorPickerObject->activeSelf());
  game::ColorPicker* picker = m->colorPickerBehaviour.get();

  std::vector<Color> heard;
  bool confirmed = false;
  // The confirm and cancel actions are set before the picker opens; the test presses only the
  // confirming one.
  m->ConfigureButtons([&] { confirmed = true; }, [] {});
  m->OpenPicker([&](Color c) { heard.push_back(c); }, Color(0.2f, 0.4f, 0.6f));
  EXPECT_TRUE(m->colorPickerObject->activeSelf());
  // Channel 1 holds green, the second part of the start colour.
  EXPECT_FLOAT_EQ(picker->channels[1]->value(), 0.4f);
  EXPECT_EQ(picker->preview->color, Color(0.2f, 0.4f, 0.6f));

  picker->channels[0]->SetValue(1.0f);
  // Exactly one colour heard means that opening with a start colour did not call the listener;
  // only the slider change did.
  ASSERT_EQ(heard.size(), 1u);
  // Moving red to 1 keeps green and blue from the start colour.
  EXPECT_EQ(heard[0], Color(1.0f, 0.4f, 0.6f));
  m->posButton->Press();
  EXPECT_TRUE(confirmed);
  EXPECT_FALSE(m->colorPickerObject->activeSelf());
}

TEST_F(ServicePanelsTest, InspectorOpensOnATargetAndItsCloseButtonCloses) {
  game::InspectManager* m = BuildInspectorPanel(Canvas());
  EXPECT_FALSE(m->mainPanel->activeSelf());
  auto* part = engine::GameObject::Create("Part")->AddComponent<game::LivingBehaviour>();
  part->health = 61;
  m->SetTarget(part);
  // The sliders are read after a frame has passed since the target was set.
  StepFrames(1);
  EXPECT_TRUE(m->mainPanel->activeSelf());
  EXPECT_EQ(m->healthSlider->value(), 61.0f);
  EXPECT_EQ(m->oxygenSlider->value(), 100.0f) << "a part outside a body is its own main part";

  // Takes the first button found under the panel as its close button, so another button placed
  // ahead of it would break this step.
  m->mainPanel->GetComponentInChildren<engine::Button>()->Press();
  EXPECT_FALSE(m->isWorking);
  EXPECT_FALSE(m->mainPanel->activeSelf());
}

TEST_F(ServicePanelsTest, StatsOverlayReportsWhenTheOptionIsOn) {
  // The option is set before the overlay is built, so it is already on when the overlay starts.
  engine::Prefs::SetInt("ShowStats", 1);
  game::StatsDisplay* stats = BuildStatsOverlay(Canvas());
  StepSeconds(0.3);
  EXPECT_NE(stats->label->text.find(" FPS</color>"), std::string::npos);
  EXPECT_EQ(stats->canvasGroup->alpha, 1.0f);
}

TEST_F(ServicePanelsTest, NotificationLabelGrowsToItsWorldScale) {
  // The notification is registered before the service is built and asked to spawn one.
  RegisterWorldNotification();
  game::WorldNotificationManager* m = BuildNotificationService();
  engine::GameObject* n = m->Spawn({0, 2, 0}, "Only data cables connect here");
  ASSERT_NE(n, nullptr);
  StepSeconds(0.3);
  EXPECT_NEAR(n->transform()->localScale().x, 0.01f, 1e-5f);
  // It was spawned at y 2, so after 0.3 seconds it must be more than half a unit higher.
  EXPECT_GT(n->transform()->position().y, 2.5f) << "rising from the offset point";
}

}  // namespace
}  // namespace content
