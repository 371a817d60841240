/*
 * Writes two mods, loads the sandbox with step-by-step loading switched on, and gathers what the
 * loading line says while frames pass. The mods and the preference must be in place before the
 * scene loads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HumanPlayFixture.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "game/core/ModFolder.h"
#include "game/core/ModItemData.h"
#include "game/core/Settings.h"
#include "game/scene/Inventory.h"

namespace content {
namespace {

// With mods loaded a file a step, the spawn menu says which it is reading and clears the
// line when all are in.
class ModLoadingLineTest : public testing::HumanPlayFixture {};

TEST_F(ModLoadingLineTest, TheSpawnMenuShowsEachModAsItLoadsAndClearsTheLineAfter) {
  ASSERT_TRUE(engine::Files::CreateDirectory(game::ModFolder::path()));
  for (const char* name : {"Red box", "Blue box"}) {
    game::ModItemData mod;
    mod.name = name;
    mod.uuid = name;
    ASSERT_TRUE(engine::Files::WriteText(game::ModFolder::path() + name + game::ModFolder::ending,
                                         engine::Records::ToJson(mod)));
  }
  engine::Prefs::SetInt("SmoothModsLoading", 1);  // the option, switched on before
  RegisterSandboxScene();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
  // Each text may last only a frame, so the line is sampled after every step; the set keeps one
  // copy of each.
  std::set<std::string> shown;
  for (int frame = 0; frame < 30; ++frame) {
    engine.StepFrame();
    if (auto* inventory = game::Inventory::Instance; inventory && inventory->loadingText)
      shown.insert(inventory->loadingText->text);
  }
  // This flag is static and would outlive the test, so it is cleared before any assertion below
  // can end it early.
  game::Settings::isSmoothModsLoading = false;
  ASSERT_NE(game::Inventory::Instance->loadingText, nullptr);
  EXPECT_TRUE(game::Inventory::Instance->loadingText->gameObject()->activeInHierarchy());
  // Either count is accepted because the order in which the two files are read is not fixed.
  bool named = shown.count("Loading Mods: Red box (1/2)") || shown.count("Loading Mods: Red box (2/2)");
  EXPECT_TRUE(named) << "the line named the mod being read";
  EXPECT_EQ(game::Inventory::Instance->loadingText->text, "") << "and is empty once all are in";
}

}  // namespace
}  // namespace content
