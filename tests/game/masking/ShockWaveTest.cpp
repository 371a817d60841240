/*
 * Checks the path of a shock wave's distance from a timeline clip through the mixer to the driver,
 * and from there into a renderer or an interface image. Clips turn normalized time into a
 * distance, the mixer weights them and hands the result to the driver, and the driver writes it to
 * a property block or a material copy. The remaining tests cover the ring centre, which is
 * projected from a target through a camera, and how the original material is given back.
 */
#include <gtest/gtest.h>

#include "engine/anim/PlayableDirector.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Image.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/ShockWaveDistanceMixerBehaviour.h"
#include "game/masking/ShockWaveDistancePlayableAsset.h"
#include "game/masking/ShockWaveDistanceTrack.h"
#include "game/masking/ShockWaveShaderDriver.h"

namespace game {
namespace {

using engine::Vec2;

class ShockWaveTest : public ::testing::Test {
 protected:
  engine::TestEngine engine;
  // The shaders have to be registered before a material can be created by shader name. The drivers
  // from MakeDriver within a test all start from this one material, so a write into it would show
  // in the others.
  std::shared_ptr<engine::Material> ringMaterial = [] {
    MaskMaterialHandler::RegisterShaders();
    return engine::Material::Create(ShockWaveShaderDriver::kShaderName);
  }();

  // The renderer has its material before the driver arrives, so the driver has an original to keep
  // or to copy.
  ShockWaveShaderDriver* MakeDriver(MaterialWriteMode mode = MaterialWriteMode::PropertyBlock) {
    auto* go = engine::GameObject::Create("Ring");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSharedMaterial(ringMaterial);
    auto* d = go->AddComponent<ShockWaveShaderDriver>();
    d->writeMode = mode;
    d->SetTargetRenderer(r);
    return d;
  }
  // Reads what reached the renderer, which can differ from the value the driver holds until it
  // writes.
  static float BlockWave(const ShockWaveShaderDriver* d) {
    engine::MaterialPropertyBlock b;
    d->TargetRenderer()->GetPropertyBlock(b);
    return b.GetFloat("_WaveDistanceFromCenter");
  }
  // The asset is a local that ends with this function, so the behaviour must carry its own values.
  // Equal start and end make a clip whose value does not depend on time.
  static engine::TimelineClip Clip(float start, float end, double at = 0.0, double length = 1.0) {
    ShockWaveDistancePlayableAsset asset;
    asset.startValue = start;
    asset.endValue = end;
    engine::TimelineClip c;
    c.start = at;
    c.duration = length;
    c.behaviour = asset.CreatePlayable();
    return c;
  }
};

TEST_F(ShockWaveTest, DefaultClipRunsFromMinusOneToTwo) {
  auto clip = ShockWaveDistancePlayableAsset{}.CreatePlayable();
  // The distance is -1 + 3 * t, so 0.5 gives 0.5. Times outside 0 to 1 take the nearer end.
  for (auto [t, v] : {std::pair{0.0f, -1.0f}, {0.5f, 0.5f}, {1.0f, 2.0f}, {1.5f, 2.0f}, {-1.0f, -1.0f}})
    EXPECT_FLOAT_EQ(clip->Evaluate01(t), v) << t;
  ShockWaveDistancePlayableAsset curved;
  curved.useCurve = true;
  EXPECT_NEAR(curved.CreatePlayable()->Evaluate01(0.5f), 0.5f, 1e-5);

  // Through a timeline: half of a two-second clip, then past its end with the last value held.
  ShockWaveShaderDriver* d = MakeDriver();
  auto timeline = std::make_shared<engine::TimelineAsset>();
  auto track = timeline->AddTrack<ShockWaveDistanceTrack>("Wave");
  ShockWaveDistancePlayableAsset asset;
  engine::TimelineClip c;
  c.duration = 2.0;
  c.postExtrapolation = engine::ClipExtrapolation::Hold;
  c.behaviour = asset.CreatePlayable();
  track->AddClip(c);
  auto* director = engine::GameObject::Create("Director")->AddComponent<engine::PlayableDirector>();
  // In manual mode the test sets the time and calls Evaluate itself; setting the time alone is not
  // relied on to write anything.
  director->timeUpdateMode = engine::DirectorUpdateMode::Manual;
  director->playableAsset = timeline;
  director->SetGenericBinding(track.get(), d);
  // One second into a two-second clip is t = 0.5.
  director->SetTime(1.0);
  director->Evaluate();
  EXPECT_FLOAT_EQ(d->GetWaveDistanceFromCenter(), 0.5f);
  EXPECT_FLOAT_EQ(BlockWave(d), 0.5f);
  director->SetTime(3.0);
  director->Evaluate();
  EXPECT_FLOAT_EQ(BlockWave(d), 2.0f);
}

TEST_F(ShockWaveTest, MixerAveragesByWeightAndKeepsTheValueWithoutWeight) {
  ShockWaveShaderDriver* d = MakeDriver();
  engine::TimelineClip zero = Clip(0, 0), one = Clip(1, 1);
  ShockWaveDistanceMixerBehaviour mixer;
  // Each input gives clip, weight, local time and duration. The result is 0 * 0.25 + 1 * 0.75 =
  // 0.75.
  mixer.ProcessFrame({{&zero, 0.25f, 0.5, 1.0}, {&one, 0.75f, 0.5, 1.0}}, d);
  EXPECT_FLOAT_EQ(d->GetWaveDistanceFromCenter(), 0.75f);

  // An emptied block tells a fresh write of the kept value from one left over.
  d->TargetRenderer()->ClearPropertyBlock();
  mixer.ProcessFrame({{&zero, 0.0f, 0.5, 1.0}, {&one, 0.0f, 0.5, 1.0}}, d);
  EXPECT_FLOAT_EQ(d->GetWaveDistanceFromCenter(), 0.75f);
  EXPECT_FLOAT_EQ(BlockWave(d), 0.75f) << "still written";

  mixer.ProcessFrame({{&zero, 1.0f, 0.0, 0.0}}, d);  // a clip without duration reads its start
  EXPECT_FLOAT_EQ(d->GetWaveDistanceFromCenter(), 0.0f);
  // The clip would give 1, but a binding that is not a driver is ignored, so the 0 from the frame
  // before stays.
  mixer.ProcessFrame({{&one, 1.0f, 0.5, 1.0}}, d->gameObject());  // not bound to a driver
  EXPECT_FLOAT_EQ(d->GetWaveDistanceFromCenter(), 0.0f);

  d->clampWaveDistance = true;
  d->SetWaveDistanceFromCenter(3.0f);
  EXPECT_FLOAT_EQ(d->GetWaveDistanceFromCenter(), 2.0f);
}

TEST_F(ShockWaveTest, RingCentreFollowsTheTargetInFrontOfTheCamera) {
  auto* camGo = engine::GameObject::Create("Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  // The orthographic size is half the view height, so 10 units are visible and y = 2.5 lands at
  // 0.5 + 2.5 / 10 = 0.75.
  cam->orthographicSize = 5.0f;
  ShockWaveShaderDriver* d = MakeDriver();
  d->SetTargetCamera(cam);
  auto* target = engine::GameObject::Create("Blast")->transform();
  d->SetRingSpawnTarget(target);
  target->SetPosition({0, 2.5f, 0});
  engine.StepFrame();
  EXPECT_NEAR(d->GetRingSpawnUV().x, 0.5f, 1e-5);
  EXPECT_NEAR(d->GetRingSpawnUV().y, 0.75f, 1e-5);

  target->SetPosition({0, 50, -20});  // behind the camera, and far above the view
  engine.StepFrame();
  // While points behind the camera are ignored, the last valid centre is kept.
  EXPECT_NEAR(d->GetRingSpawnUV().y, 0.75f, 1e-5);
  d->ignoreBehindCamera = false;
  engine.StepFrame();
  // Now the point is projected: 0.5 + 50 / 10 = 5.5, which the clamp brings down to 1.
  EXPECT_FLOAT_EQ(d->GetRingSpawnUV().y, 1.0f);

  d->invertRingUV_Y = true;
  d->clampRingUV01 = false;
  d->SetRingSpawnUV({0.2f, 0.1f});
  // Inversion replaces y by 1 - y, so 0.1 becomes 0.9, and x is left alone.
  EXPECT_EQ(d->GetRingSpawnUV(), (Vec2{0.2f, 0.9f}));
}

TEST_F(ShockWaveTest, WriteModesAndMaterialCopies) {
  ShockWaveShaderDriver* block = MakeDriver();
  block->TimelineEvaluate();
  EXPECT_EQ(block->TargetRenderer()->sharedMaterial(), ringMaterial);

  ShockWaveShaderDriver* inst = MakeDriver(MaterialWriteMode::MaterialInstance);
  inst->SetWaveDistanceFromCenter(1.25f);
  inst->TimelineEvaluate();
  auto copy = inst->TargetRenderer()->sharedMaterial();
  ASSERT_NE(copy, ringMaterial);
  EXPECT_FLOAT_EQ(copy->GetFloat("_WaveDistanceFromCenter"), 1.25f);
  // The shared material has no entry for the property at all, so the value went into the copy
  // alone.
  EXPECT_FALSE(ringMaterial->sheet().Has(engine::Shader::PropertyToID("_WaveDistanceFromCenter")));
  inst->TimelineEvaluate();
  EXPECT_EQ(inst->TargetRenderer()->sharedMaterial(), copy) << "one copy while the shader is the same";

  // Disabling gives the renderer back its own material; enabling copies it again.
  inst->SetEnabled(false);
  EXPECT_EQ(inst->TargetRenderer()->sharedMaterial(), ringMaterial);
  inst->SetEnabled(true);
  // The first copy is not compared here: what counts is that the renderer leaves the shared
  // material again and keeps its shader.
  EXPECT_NE(inst->TargetRenderer()->sharedMaterial(), ringMaterial);
  EXPECT_EQ(inst->TargetRenderer()->sharedMaterial()->shader(), ringMaterial->shader());
}

TEST_F(ShockWaveTest, AnInterfaceGraphicTakesPrecedence) {
  auto* go = engine::GameObject::Create("Overlay");
  auto* image = go->AddComponent<engine::Image>();
  image->material = ringMaterial;
  auto* d = go->AddComponent<ShockWaveShaderDriver>();
  // The driver finds the image on its own object and swaps in a copy as soon as it is added,
  // without a target being set.
  ASSERT_NE(image->material, ringMaterial);
  d->SetWaveDistanceFromCenter(0.4f);
  d->TimelineEvaluate();
  // For an image the value is read from its material, not from a property block.
  EXPECT_FLOAT_EQ(image->material->GetFloat("_WaveDistanceFromCenter"), 0.4f);
  d->SetEnabled(false);
  EXPECT_EQ(image->material, ringMaterial);
}

}  // namespace
}  // namespace game
