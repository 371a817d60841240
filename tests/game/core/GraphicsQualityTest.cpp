/*
 * Tests the choice, storage and application of the graphics mode, and the screen copy that some
 * effects need from the renderer. The manager and the screen copy keep static state and the
 * settings live in Prefs, so the fixture clears both before and after each test. Tests set up a
 * faked device and stored keys first, then call Initialise, and read the outcome from the camera,
 * the shader keyword, the quality level and the events.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FakeDeviceInfo.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestEngine.h"
#include "game/core/CameraScreenCopy.h"
#include "game/core/GraphicsQualityManager.h"
#include "game/core/ScreenCopyUser.h"

using namespace engine;

namespace game {
namespace {

using Mode = GraphicsQualityManager::GraphicsMode;

// A listener on a static event for the span of one test.
template <typename E, typename F>
struct Listening {
  E& event;
  ListenerId id;
  Listening(E& e, F f) : event(e), id(e.Add(std::move(f))) {}
  // The event is static and outlives the test, while the callbacks capture locals of the test
  // body. Left registered, they would later be called with dangling references.
  ~Listening() { event.Remove(id); }
};
template <typename E, typename F>
Listening(E&, F) -> Listening<E, F>;

// Starts each test from a strong device, empty Prefs and one main camera, so that a test only
// states what differs.
class GraphicsQualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    GraphicsQualityManager::ResetForTests();
    CameraScreenCopy::ResetForTests();
    RenderPipeline::SetAsset(std::nullopt);
    Shader::DisableKeyword(GraphicsQualityManager::kPotatoKeyword);
    auto fake = std::make_unique<FakeDeviceInfo>();
    // Platform takes ownership below, so the raw pointer is kept to let tests change the values
    // afterwards. It is valid until TearDown resets Platform.
    device = fake.get();
    device->memory = 8192;
    device->processors = 8;
    device->graphicsMemory = 4096;
    Platform::SetDeviceInfo(std::move(fake));
    camera = GameObject::Create("Main Camera");
    // The tag marks it as the main camera, the one whose post processing and renderer index the
    // tests read.
    camera->tag = "MainCamera";
    view = camera->AddComponent<Camera>();
  }
  void TearDown() override {
    GraphicsQualityManager::ResetForTests();
    CameraScreenCopy::ResetForTests();
    RenderPipeline::SetAsset(std::nullopt);
    Shader::DisableKeyword(GraphicsQualityManager::kPotatoKeyword);
    Platform::Reset();
    Prefs::DeleteAll();
  }

  // As a member the engine exists before SetUp creates the camera and lasts until TearDown has
  // finished.
  TestEngine engine;
  FakeDeviceInfo* device = nullptr;
  GameObject* camera = nullptr;
  Camera* view = nullptr;
};

TEST_F(GraphicsQualityTest, FirstRunOnAWeakDeviceChoosesPerformance) {
  // Low memory alone is enough to count as low-end; the other values stay strong.
  device->memory = 2048;
  int announced = -1;
  Listening listen(GraphicsQualityManager::OnGraphicsModeChanged, [&](Mode m) { announced = static_cast<int>(m); });
  GraphicsQualityManager::Initialise();
  // The default of -1 tells a missing key from a stored 0. The older PotatoMode keys are written
  // along with the newer ones.
  for (const char* key : {"PotatoMode", "PotatoModeResolved", "GraphicsMode", "GraphicsModeVersion"})
    EXPECT_EQ(Prefs::GetInt(key, -1), 1) << key;
  EXPECT_EQ(Prefs::GetInt("PostProcessing", -1), 0);
  EXPECT_TRUE(GraphicsQualityManager::IsPotato());
  EXPECT_EQ(announced, 1);
  EXPECT_FALSE(view->postProcessing);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_TRUE(Shader::IsKeywordEnabled("POTATO_MODE"));
  EXPECT_TRUE(Light2D::disableShadows && Light2D::disableVolumetric);
  EXPECT_NE(Shader::GetGlobalTexture("_CameraSortingLayerTexture"), nullptr);
  EXPECT_EQ(GraphicsQualityManager::sortingLayerFallback->GetPixel(0, 0), Color::clear());
}

// Each row departs from the strong device in one value, so a wrong answer points at one rule. A
// value of 0 means unknown and does not count as low: 3071 of memory is low-end, but 0 is not.
TEST_F(GraphicsQualityTest, LowEndDetection) {
  struct Case {
    const char* name;
    int memory, processors, graphicsMemory;
    const char* platform;
    bool low;
  } cases[] = {
      {"strong", 8192, 8, 4096, "Linux", false},
      {"little memory", 3071, 8, 4096, "Linux", true},
      {"memory unknown", 0, 8, 4096, "Linux", false},
      {"four cores", 8192, 4, 4096, "Linux", true},
      {"cores unknown", 8192, 0, 4096, "Linux", false},
      {"android", 8192, 8, 4096, "Android", true},
      {"little video memory", 8192, 8, 1023, "Linux", true},
      {"video memory unknown", 8192, 8, 0, "Linux", false},
  };
  for (const Case& c : cases) {
    device->memory = c.memory;
    device->processors = c.processors;
    device->graphicsMemory = c.graphicsMemory;
    device->platformName = c.platform;
    EXPECT_EQ(GraphicsQualityManager::IsLowEndDevice(), c.low) << c.name;
  }
}

// The device is strong, so Performance in the first part can only come from the stored keys.
TEST_F(GraphicsQualityTest, StoredModesAreMigrated) {
  Prefs::SetInt("PotatoMode", 1);
  Prefs::SetInt("PotatoModeResolved", 1);
  GraphicsQualityManager::Initialise();
  EXPECT_TRUE(GraphicsQualityManager::IsPotato()) << "the older keys are read";
  EXPECT_EQ(Prefs::GetInt("GraphicsMode", -1), 1);
  EXPECT_EQ(Prefs::GetInt("GraphicsModeVersion", -1), 1);
  EXPECT_FALSE(Prefs::HasKey("PostProcessing")) << "only a first run on a weak device turns it off";

  Prefs::DeleteAll();
  // Clearing Prefs is not enough: the static state must go too, so that the second Initialise
  // reads the stored keys afresh.
  GraphicsQualityManager::ResetForTests();
  Prefs::SetInt("GraphicsMode", 0);
  // The two keys disagree on purpose. GraphicsMode wins, and the older key is rewritten from 1 to
  // 0 to match it.
  Prefs::SetInt("PotatoMode", 1);
  GraphicsQualityManager::Initialise();
  EXPECT_FALSE(GraphicsQualityManager::IsPotato());
  EXPECT_EQ(Prefs::GetInt("GraphicsModeVersion", -1), 1);
  EXPECT_EQ(Prefs::GetInt("PotatoMode", -1), 0) << "rewritten with the same mode";
  EXPECT_TRUE(view->postProcessing);
}

// Keeps two modes apart: the player's choice, which is stored and announced, and the override,
// which only decides what is applied. Changes of the choice during an override are saved but have
// no visible effect until it is cleared.
TEST_F(GraphicsQualityTest, OverrideHoldsThePlayersChoiceUntilItEnds) {
  GraphicsQualityManager::Initialise();
  // Done before the listeners are attached, so that applies and announced start from nothing.
  GraphicsQualityManager::SetGraphicsMode(Mode::Performance);
  int applies = 0;
  Listening counting(GraphicsQualityManager::OnQualityChanged, [&](bool) { ++applies; });
  std::vector<Mode> announced;
  Listening listen(GraphicsQualityManager::OnGraphicsModeChanged, [&](Mode m) { announced.push_back(m); });

  GraphicsQualityManager::SetModeOverride(Mode::Default);
  EXPECT_FALSE(GraphicsQualityManager::IsPotato());
  EXPECT_TRUE(announced.empty()) << "an override is not announced";
  EXPECT_EQ(Prefs::GetInt("GraphicsMode", -1), 1) << "nor stored";
  GraphicsQualityManager::SetModeOverride(Mode::Default);
  EXPECT_EQ(applies, 1) << "the same mode again applies nothing";

  GraphicsQualityManager::SetGraphicsMode(Mode::Default);
  EXPECT_EQ(Prefs::GetInt("GraphicsMode", -1), 0);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], Mode::Default);
  // The last choice made under the override is Performance, and this is the one restored below,
  // not merely the choice from before the override.
  GraphicsQualityManager::SetGraphicsMode(Mode::Performance);
  EXPECT_FALSE(GraphicsQualityManager::IsPotato()) << "the override stays applied";

  GraphicsQualityManager::ClearModeOverride();
  EXPECT_TRUE(GraphicsQualityManager::IsPotato()) << "the player's last choice comes back";
  EXPECT_FALSE(GraphicsQualityManager::IsModeOverridden());
}

TEST_F(GraphicsQualityTest, PostProcessingFollowsTheWishAndTheMode) {
  GraphicsQualityManager::Initialise();
  EXPECT_TRUE(view->postProcessing);
  GraphicsQualityManager::SetPostProcessing(false);
  EXPECT_FALSE(view->postProcessing);
  GraphicsQualityManager::SetPostProcessing(true);
  // The wish remains true while Performance keeps the effect off, which is why returning to
  // Default brings it back without another SetPostProcessing call.
  GraphicsQualityManager::SetGraphicsMode(Mode::Performance);
  EXPECT_FALSE(view->postProcessing) << "never in Performance";
  GraphicsQualityManager::SetGraphicsMode(Mode::Default);
  EXPECT_TRUE(view->postProcessing);
  EXPECT_FALSE(Shader::IsKeywordEnabled("POTATO_MODE"));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(GraphicsQualityTest, ScreenCopyOnlyWhileUsedAndAvailable) {
  CameraScreenCopy::Initialise();
  // The camera picks a renderer by its position in this list: 0 is the default and 1 the screen
  // copy.
  RenderPipeline::SetAsset(RenderPipelineAsset{"Pipeline", {"Default", "Screen Copy"}});
  auto* effect = GameObject::Create("Ripple");
  auto* user = effect->AddComponent<ScreenCopyUser>();
  EXPECT_EQ(CameraScreenCopy::UserCount(), 1);
  EXPECT_EQ(view->rendererIndex, 1);
  // Disabling a user releases the renderer just as destroying it does, so an effect that is
  // switched off costs no screen copy.
  effect->SetActive(false);
  EXPECT_EQ(view->rendererIndex, 0);
  effect->SetActive(true);
  // Only the component is destroyed while its object stays active, so the count has to follow the
  // component itself.
  Object::DestroyImmediate(user);
  EXPECT_EQ(CameraScreenCopy::UserCount(), 0);
  EXPECT_EQ(view->rendererIndex, 0);
  EXPECT_NE(Shader::GetGlobalTexture("_CameraSortingLayerTexture"), nullptr) << "the fallback stands in";
}

// With a single renderer in the list there is no index 1, so the camera must stay on 0. Two users
// still give one warning; a change of quality allows it once more, which makes two.
TEST_F(GraphicsQualityTest, AMissingScreenCopyRendererWarnsOncePerQualityChange) {
  CameraScreenCopy::Initialise();
  GraphicsQualityManager::Initialise();
  RenderPipeline::SetAsset(RenderPipelineAsset{"Pipeline", {"Default"}});
  LogCapture log;
  GameObject::Create("Ripple")->AddComponent<ScreenCopyUser>();
  GameObject::Create("Wave")->AddComponent<ScreenCopyUser>();
  EXPECT_EQ(view->rendererIndex, 0);
  const std::string warning =
      "[CameraScreenCopy] \"Pipeline\" has no renderer at index 1. Screen-distortion effects will not draw. Add the "
      "\"Screen Copy\" renderer to its Renderer List.";
  auto count = [&] {
    int n = 0;
    // The comparison yields 0 or 1, so other messages in the log add nothing to the count.
    for (const LogEntry& e : log.entries()) n += e.level == LogLevel::Warning && e.message == warning;
    return n;
  };
  EXPECT_EQ(count(), 1);
  GraphicsQualityManager::SetGraphicsMode(Mode::Performance);
  EXPECT_EQ(count(), 2);
}

}  // namespace
}  // namespace game
