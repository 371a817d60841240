// A crowded sandbox: N catalogue humans standing and M catalogue props settled on the
// floor of the sandbox world, stepped headless for 600 frames. The same bodies, fixtures
// and joints are stepped alongside by a bare Box2D world in the same run, as the floor.
#include <benchmark/benchmark.h>

#include "CountingNew.h"
#include "CrowdPlacing.h"
#include "RawWorldCopy.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Humans.h"
#include "content/scenes/SandboxScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestEngine.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"

using namespace engine;

namespace {

constexpr int kFrames = 600;
constexpr int kBlocks = 10;
constexpr double kSettleSeconds = 4.0;
constexpr float kHumanSpacing = 2.5f;
constexpr int kPropColumns = 100;
// Wider than the largest catalogue prop, so no two start overlapping.
constexpr float kPropSpacing = 1.6f;

// The time this thread has run on a core: the machine is shared, and wall time would also
// count the time other programs hold the core.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Returns the bytes the spawn itself allocated.
size_t SpawnHuman(TestEngine& engine, const game::ItemData::Ptr& item, Vec2 at) {
  size_t bytes = 0;
  bench::SpawnUnderPointer(engine, item, at, [&] { bytes = bench::AllocatedBy([] { game::SpawnManager::Instance->Spawn(); }); });
  return bytes;
}

// Humans stand in a row left of the middle, props lie in a low grid to its right.
size_t SpawnHumans(TestEngine& engine, int count) {
  auto human = game::ItemCatalogue::Find(content::kHumanId);
  size_t bytes = 0;
  for (int i = 0; i < count; ++i)
    bytes += SpawnHuman(engine, human, {-5.0f - static_cast<float>(i) * kHumanSpacing, 1.6f});
  return bytes;
}

void SpawnProps(const std::vector<game::ItemData::Ptr>& props, int count) {
  for (int i = 0; i < count; ++i) {
    float x = 5.0f + static_cast<float>(i % kPropColumns) * kPropSpacing;
    float y = 1.0f + static_cast<float>(i / kPropColumns) * kPropSpacing;
    bench::SpawnPropAt(props[static_cast<size_t>(i) % props.size()], {x, y});
  }
}

struct Figures {
  double ours = 0;      // seconds for the frames
  double raw = 0;       // seconds for the same physics steps on bare Box2D
  double ratio = 0;     // of the two, the median over the blocks of frames
  double perHuman = 0;  // bytes allocated by spawning one human
  double perFrame = 0;  // bytes allocated by one settled frame
  double reload = 0;    // seconds to leave the crowded world for a fresh sandbox
  double gameBox2d = 0;  // seconds Box2D took for the sandbox world's own steps
  double mix = 0;  // seconds the frames' sound took to mix, apart from the frames
  double gameContacts = 0, rawContacts = 0;  // contacts each world held, on average over its steps
};

// Runs the bare copy's turn inside the fixed step, before the sandbox world's own step.
class CopyTurn : public Behaviour {
 public:
  std::function<void()> turn;
  void FixedUpdate() override {
    if (turn) turn();
  }
};

// The bare copy is taken once the crowd has settled and steps with the sandbox: after each
// of the sandbox world's steps it takes on that world's state, and steps it once while the
// sandbox world makes its next step, so both step the same bodies in the same motion. The
// two take turns at going first, so neither steps on caches the other has just filled or
// emptied, and the copy never steps right after taking on the state, which would have put
// its bodies in the cache for it. Its steps, and the copying, are taken out of the
// sandbox's frame time.
class RawFloor {
 public:
  explicit RawFloor(bool takeContacts) {
    if (takeContacts) copy_.TakeContacts();
    listener_ = Runtime::Get().onPhysicsStep.Add([this] { AfterGameStep(); });
    turn_ = GameObject::Create("Bare copy's turn");
    turn_->AddComponent<CopyTurn>()->turn = [this] {
      if (pending_ && copyFirst_) StepCopy();
    };
  }
  ~RawFloor() {
    Runtime::Get().onPhysicsStep.Remove(listener_);
    Object::DestroyImmediate(turn_);
  }
  double rawSeconds() const { return raw_; }
  double spentSeconds() const { return spent_; }
  // Box2D's own timing of the sandbox world's steps (wall time): what of the sandbox's frame
  // is Box2D at work on the game's world rather than the game's own work.
  double gameStepSeconds() const { return gameStep_; }
  double gameContacts() const { return gameSteps_ ? gameContacts_ / gameSteps_ : 0.0; }
  double rawContacts() const { return rawSteps_ ? rawContacts_ / rawSteps_ : 0.0; }

 private:
  void StepCopy() {
    double start = CpuSeconds();
    copy_.Step(Time::fixedDeltaTime(), Physics2D::velocityIterations, Physics2D::positionIterations);
    double end = CpuSeconds();
    raw_ += end - start;
    spent_ += end - start;
    rawContacts_ += copy_.contactCount();
    ++rawSteps_;
    pending_ = false;
  }
  void AfterGameStep() {
    gameStep_ += PhysicsWorld::Get().world().GetProfile().step / 1000.0;
    gameContacts_ += PhysicsWorld::Get().world().GetContactCount();
    ++gameSteps_;
    if (pending_) StepCopy();
    double begin = CpuSeconds();
    copy_.Follow();
    spent_ += CpuSeconds() - begin;
    pending_ = true;
    copyFirst_ = !copyFirst_;
  }

  bench::RawWorldCopy copy_{PhysicsWorld::Get()};
  engine::ListenerId listener_{};
  GameObject* turn_ = nullptr;
  bool pending_ = true;  // the copy holds a state it has not stepped yet
  bool copyFirst_ = true;
  double raw_ = 0, spent_ = 0, gameStep_ = 0;
  double gameContacts_ = 0, rawContacts_ = 0;
  int gameSteps_ = 0, rawSteps_ = 0;
};

Figures RunCrowd(int humans, int props, bool takeContacts) {
  Figures f;
  TestEngine engine;
  bench::MarkTutorialsSeen();
  if (!SceneManager::LoadScene(content::kSandboxScene)) return f;
  engine.StepFrame();
  size_t humanBytes = SpawnHumans(engine, humans);
  if (humans > 0) f.perHuman = static_cast<double>(humanBytes) / humans;
  SpawnProps(bench::PlainProps(), props);
  engine.StepSeconds(kSettleSeconds);
  if (Time::timeScale() <= 0) return f;  // a paused world would time nothing

  {
    // The frames run in blocks, each timed with the copy's steps inside it. Both worlds
    // step in turn, so a busy spell of the machine falls on both alike; and the ratio is
    // the median of the blocks' ratios, so one such spell does not decide it.
    // The sound is mixed after each frame and timed apart: the game's audio device mixes
    // on its own thread, while the main thread runs the frame.
    RawFloor floor(takeContacts);
    std::vector<double> ratios;
    for (int block = 0; block < kBlocks; ++block) {
      double spent = floor.spentSeconds(), raw = floor.rawSeconds(), mixed = f.mix;
      double start = CpuSeconds();
      for (int frame = 0; frame < kFrames / kBlocks; ++frame) {
        engine.StepFrameUnmixed();
        double mixStart = CpuSeconds();
        AudioEngine::AdvanceOffline(TestEngine::kFrame);
        f.mix += CpuSeconds() - mixStart;
      }
      double ours = CpuSeconds() - start - (floor.spentSeconds() - spent) - (f.mix - mixed);
      f.ours += ours;
      if (floor.rawSeconds() > raw) ratios.push_back(ours / (floor.rawSeconds() - raw));
    }
    f.raw = floor.rawSeconds();
    f.gameBox2d = floor.gameStepSeconds();
    f.gameContacts = floor.gameContacts();
    f.rawContacts = floor.rawContacts();
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) f.ratio = ratios[ratios.size() / 2];
  }
  f.perFrame = static_cast<double>(bench::AllocatedBy([&] { engine.StepFrameUnmixed(); }));
  double leaving = CpuSeconds();
  SceneManager::LoadScene(content::kSandboxScene);
  engine.StepFrame();
  f.reload = CpuSeconds() - leaving;
  return f;
}

void MeasureCrowd(benchmark::State& state, bool takeContacts) {
  ScreenInfo::SetSizeOverride(1280, 720);
  content::RegisterCatalogue();
  content::RegisterSandboxScene();
  int humans = static_cast<int>(state.range(0));
  int props = static_cast<int>(state.range(1));
  Figures best{1e30, 1e30, 1e30, 0, 0, 1e30, 1e30, 1e30};
  for (auto _ : state) {
    Figures f = RunCrowd(humans, props, takeContacts);
    if (f.ours <= 0) {
      state.SkipWithError("the sandbox scene did not load or its time stands still");
      break;
    }
    state.SetIterationTime(f.ours);
    // Other load on the machine only ever adds time: the minimum is the fairest figure.
    best.ours = std::min(best.ours, f.ours);
    best.raw = std::min(best.raw, f.raw);
    best.ratio = std::min(best.ratio, f.ratio);
    best.perHuman = f.perHuman;
    best.perFrame = f.perFrame;
    best.reload = std::min(best.reload, f.reload);
    best.gameBox2d = std::min(best.gameBox2d, f.gameBox2d);
    best.mix = std::min(best.mix, f.mix);
    best.gameContacts = f.gameContacts;
    best.rawContacts = f.rawContacts;
  }
  state.counters["ms_per_frame"] = best.ours * 1000.0 / kFrames;
  state.counters["box2d_ms_per_frame"] = best.raw * 1000.0 / kFrames;
  state.counters["game_box2d_ms_per_frame"] = best.gameBox2d * 1000.0 / kFrames;
  state.counters["mix_ms_per_frame"] = best.mix * 1000.0 / kFrames;
  state.counters["ratio_vs_box2d"] = best.ratio;
  if (humans > 0) state.counters["bytes_per_human"] = best.perHuman;
  state.counters["bytes_per_frame"] = best.perFrame;
  state.counters["ms_reload"] = best.reload * 1000.0;
  state.counters["game_contacts"] = best.gameContacts;
  state.counters["box2d_contacts"] = best.rawContacts;
  ScreenInfo::ClearSizeOverride();
}

void BM_Crowd(benchmark::State& state) { MeasureCrowd(state, false); }
BENCHMARK(BM_Crowd)
    ->ArgNames({"humans", "props"})
    ->Args({0, 500})
    ->Args({100, 0})
    ->Args({100, 500})
    ->Args({200, 1000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The bare copy starts from the sandbox world's own contacts and fattened boxes instead of
// those a fresh world makes (see RawWorldCopy::TakeContacts): what is left between
// box2d_ms_per_frame and game_box2d_ms_per_frame is where Box2D's objects lie in memory
// and the engine's listener and filter.
void BM_CrowdOnGameContacts(benchmark::State& state) { MeasureCrowd(state, true); }
BENCHMARK(BM_CrowdOnGameContacts)
    ->ArgNames({"humans", "props"})
    ->Args({100, 500})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
