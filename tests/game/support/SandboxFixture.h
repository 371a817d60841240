#pragma once
#include <gtest/gtest.h>

#include "engine/base/Vec2.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/AudioManager.h"
#include "game/core/DialogueManager.h"
#include "game/core/EnviromentSettings.h"
#include "game/core/GlobalVars.h"
#include "game/core/HeatManager.h"
#include "game/core/MaterialType.h"
#include "game/core/PhysicalBehaviour.h"

namespace game::testing {

// The smallest sandbox scene the game's components expect, on a clean test engine:
//   "Main Camera"  camera tagged MainCamera, with the camera controller
//   "Scene"        GlobalVars (effects group of the mixer), ActionManager, EnviromentSettings
//                  and HeatManager
//   "Floor"        a static box, 40 wide, its top at y = 0
//   "Audio"        AudioManager with its own flat source and a positional source template
//   "Dialogue"     DialogueManager over a bare window (labels, input, two buttons)
// (the last two from AddServices, which tests may replace). Frames are 1/60 s of real time on a fake clock.
//
//   class MyTest : public game::testing::SandboxFixture {};
//   TEST_F(MyTest, Falls) { auto* p = SpawnProp({0, 3}); StepSeconds(1); ... }
class SandboxFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // The scene services other than the registry and the tuning values; extend it as
  // services land (heat, environment).
  virtual void AddServices();
  AudioManager* AddAudio();
  // Unanimated; the window starts hidden.
  DialogueManager* AddDialogue();

  // A dynamic 1 kg box of `size` with a PhysicalBehaviour of `material`, centred at `at`.
  PhysicalBehaviour* SpawnProp(engine::Vec2 at, MaterialType material = MaterialType::Wood,
                               engine::Vec2 size = {1, 1}, const std::string& name = "Prop");

  void StepFrames(int count) { engine.StepFrames(count); }
  void StepSeconds(double seconds) { engine.StepSeconds(seconds); }

  engine::TestEngine engine;
  engine::GameObject* camera = nullptr;
  engine::GameObject* sceneRoot = nullptr;
  engine::GameObject* floor = nullptr;
  GlobalVars* globalVars = nullptr;
  ActionManager* actionManager = nullptr;
  EnviromentSettings* environment = nullptr;
  HeatManager* heatManager = nullptr;
  AudioManager* audioManager = nullptr;
  DialogueManager* dialogueManager = nullptr;
};

}  // namespace game::testing
