// The sandbox drawn headless at 1280 x 720 through the software GL path: whole frames
// (physics, scripts and drawing, waited for with glFinish) of
// - the crowd: 100 catalogue humans and 500 catalogue props settled on the floor, and
// - the sandbox with 40 props in view, at the Default graphics level and at Performance.
#include <benchmark/benchmark.h>

#include "CrowdPlacing.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Humans.h"
#include "content/scenes/SandboxScene.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "game/core/GraphicsQualityManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"

using namespace engine;
using GraphicsMode = game::GraphicsQualityManager::GraphicsMode;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kSettleSeconds = 4.0;
constexpr int kCrowdFrames = 300;
constexpr int kViewFrames = 600;

double SecondsOf(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool InitGraphics(benchmark::State& state) {
  WindowOptions o;
  o.title = "bench_crowd_drawn";
  o.width = kWidth;
  o.height = kHeight;
  o.headless = true;
  o.vsync = false;
  if (Status s = Graphics::Init(o); !s) {
    state.SkipWithError(("no GL ES 3.0 context: " + s.error()).c_str());
    return false;
  }
  Graphics::SetResolution(kWidth, kHeight);
  return true;
}

// `count` props in rows of `columns`, from `origin` rightwards and upwards.
void PlaceProps(int count, int columns, Vec2 origin, float spacing) {
  std::vector<game::ItemData::Ptr> props = bench::PlainProps();
  for (int i = 0; i < count; ++i)
    bench::SpawnPropAt(props[static_cast<size_t>(i) % props.size()],
          {origin.x + static_cast<float>(i % columns) * spacing, origin.y + static_cast<float>(i / columns) * spacing});
}

struct Drawn {
  double seconds = 0;  // a whole frame
  double drawing = 0;  // its drawing alone
  int drawCalls = 0;
};

// The mean time of `frames` calls of `frame`, each waited for to the last pixel.
template <typename Frame>
double MeanSeconds(int frames, Frame&& frame) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    frame();
    glFinish();
  }
  return SecondsOf(std::chrono::steady_clock::now() - start) / frames;
}

// Loads the sandbox at `mode`, lets `populate` fill it, settles undrawn, then times drawn
// frames; the last one is written to `shot` in the working folder, to compare by eye.
template <typename Populate>
Drawn RunDrawn(GraphicsMode mode, int frames, const std::string& shot, Populate&& populate) {
  Drawn d;
  TestEngine engine;
  bench::MarkTutorialsSeen();
  if (!SceneManager::LoadScene(content::kSandboxScene)) return d;
  game::GraphicsQualityManager::SetGraphicsMode(mode);
  engine.StepFrame();
  populate(engine);
  engine.StepSeconds(kSettleSeconds);
  Graphics::AttachToFrameLoop();
  engine.StepFrames(10);  // targets and shader variants made outside the timed frames
  glFinish();
  d.seconds = MeanSeconds(frames, [&] { engine.StepFrame(); });
  d.drawCalls = Graphics::lastFrameStats().drawCalls;
  (void)Graphics::Screenshot(shot);
  Graphics::DetachFromFrameLoop();
  d.drawing = MeanSeconds(frames / 4, [] { Graphics::DrawFrame(); });
  return d;
}

// Other load on the machine only ever adds time: the best run is the fairest figure.
template <typename Run>
Drawn BestOf(benchmark::State& state, Run&& run) {
  Drawn best{1e30, 0, 0};
  for (auto _ : state) {
    Drawn d = run();
    if (d.seconds <= 0) {
      state.SkipWithError("the sandbox scene did not load");
      break;
    }
    state.SetIterationTime(d.seconds);
    if (d.seconds < best.seconds) best = d;
  }
  return best;
}

void Register() {
  content::RegisterCatalogue();
  content::RegisterSandboxScene();
}

void BM_CrowdDrawn(benchmark::State& state) {
  if (!InitGraphics(state)) return;
  Register();
  Drawn best = BestOf(state, [] {
    return RunDrawn(GraphicsMode::Default, kCrowdFrames, "crowd_drawn.png", [](TestEngine& engine) {
      auto human = game::ItemCatalogue::Find(content::kHumanId);
      for (int i = 0; i < 100; ++i) bench::SpawnUnderPointer(engine, human, {-5.0f - static_cast<float>(i) * 2.5f, 1.6f});
      PlaceProps(500, 100, {5.0f, 1.0f}, 1.6f);
    });
  });
  state.counters["ms_per_frame_drawn"] = best.seconds * 1000.0;
  state.counters["ms_drawing"] = best.drawing * 1000.0;
  state.counters["draw_calls"] = best.drawCalls;
}
BENCHMARK(BM_CrowdDrawn)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// 40 props in four rows across the middle of the camera's view.
void PopulateView(TestEngine&) {
  Vec3 at = Camera::main() ? Camera::main()->transform()->position() : Vec3{0, 0, 0};
  PlaceProps(40, 10, {at.x - 6.3f, 1.0f}, 1.4f);
}

void BM_SandboxDrawn(benchmark::State& state) {
  if (!InitGraphics(state)) return;
  Register();
  GraphicsMode mode = state.range(0) == 0 ? GraphicsMode::Default : GraphicsMode::Performance;
  std::string level = mode == GraphicsMode::Default ? "default" : "performance";
  Drawn best = BestOf(state, [&] { return RunDrawn(mode, kViewFrames, "sandbox_drawn_" + level + ".png", PopulateView); });
  std::string figure = "ms_per_frame_drawn_" + level;
  state.counters[figure] = best.seconds * 1000.0;
  state.counters["ms_drawing"] = best.drawing * 1000.0;
  state.counters["draw_calls"] = best.drawCalls;
}
BENCHMARK(BM_SandboxDrawn)->ArgName("performance")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
