// The sandbox drawn headless at 1280 x 720 through the software GL path: whole frames
// (physics, scripts and drawing, waited for with glFinish) of
// - the crowd: 100 catalogue humans and 500 catalogue props settled on the floor, and
// - the sandbox with 40 props in view, at the Default graphics level and at Performance,
// - that sandbox with one layer of its scenery left out, for what each layer costs, and
// - the bunker with its hall's back wall drawn from its baked picture and from its pieces.
#include <benchmark/benchmark.h>

#include "CrowdPlacing.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Humans.h"
#include "content/maps/BackgroundBake.h"
#include "content/maps/BuiltInMap.h"
#include "content/maps/MapScenes.h"
#include "content/scenes/SandboxScene.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/object/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "game/bosses/BakedBackground.h"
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
Drawn RunDrawnScene(const std::string& scene, GraphicsMode mode, int frames, const std::string& shot,
                    Populate&& populate) {
  Drawn d;
  TestEngine engine;
  bench::MarkTutorialsSeen();
  if (!SceneManager::LoadScene(scene)) return d;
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

template <typename Populate>
Drawn RunDrawn(GraphicsMode mode, int frames, const std::string& shot, Populate&& populate) {
  return RunDrawnScene(content::kSandboxScene, mode, frames, shot, populate);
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


// What each layer of the sandbox's scenery costs: the sandbox of BM_SandboxDrawn drawn with
// one layer left out (its renderers or lights switched off), so its share is the difference
// to the whole (`layer` 0). 1: the hills behind the world, 2: the floor's ground and earth,
// 3: every light (the daylight and the lamps' own).
enum class Layer { None, Backdrop, Floor, Lights };

void HideLayer(Layer layer) {
  auto hideRenderers = [](const char* name) {
    if (GameObject* root = GameObject::Find(name))
      for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) r->SetEnabled(false);
  };
  if (layer == Layer::Backdrop) hideRenderers("Backdrop");
  if (layer == Layer::Floor) hideRenderers("Floor");
  if (layer == Layer::Lights)
    for (Light2D* light : std::vector<Light2D*>(Light2D::enabledLights())) light->SetEnabled(false);
}

// The quickest of `frames` drawings: a share of a millisecond stands out of a busy
// machine's noise only in the frames that other work left alone.
double QuickestDrawing(int frames) {
  double quickest = 1e30;
  for (int i = 0; i < frames; ++i) {
    auto start = std::chrono::steady_clock::now();
    Graphics::DrawFrame();
    glFinish();
    quickest = std::min(quickest, SecondsOf(std::chrono::steady_clock::now() - start));
  }
  return quickest;
}

// Whole frames at Default, drawings alone, the quickest drawing and the draw calls.
void Report(benchmark::State& state, const Drawn& best, double quickest) {
  state.counters["ms_per_frame_drawn_default"] = best.seconds * 1000.0;
  state.counters["ms_drawing"] = best.drawing * 1000.0;
  state.counters["ms_drawing_quickest"] = quickest * 1000.0;
  state.counters["draw_calls"] = best.drawCalls;
}

void BM_SandboxLayers(benchmark::State& state) {
  if (!InitGraphics(state)) return;
  Register();
  auto layer = static_cast<Layer>(state.range(0));
  double quickest = 1e30;
  Drawn best = BestOf(state, [&] {
    return RunDrawn(GraphicsMode::Default, kViewFrames / 4, "sandbox_layers.png", [&](TestEngine& engine) {
      PopulateView(engine);
      engine.StepFrame();  // the floor lays its segments as its first frame ends
      HideLayer(layer);
      engine.StepFrame();
      Graphics::DrawFrame();
      quickest = std::min(quickest, QuickestDrawing(kViewFrames));
    });
  });
  Report(state, best, quickest);
}
BENCHMARK(BM_SandboxLayers)->ArgName("without")->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

// The bunker at its opening view, its hall's back wall drawn from the baked picture
// (`live` 0) or from its six pieces (`live` 1), as the map was before the bake.
void BM_BunkerDrawn(benchmark::State& state) {
  if (!InitGraphics(state)) return;
  Register();
  content::RegisterBuiltInMaps();
  bool live = state.range(0) != 0;
  double quickest = 1e30;
  Drawn best = BestOf(state, [&] {
    return RunDrawnScene(content::kBunkerScene, GraphicsMode::Default, kViewFrames / 2,
                         live ? "bunker_live.png" : "bunker_baked.png", [&](TestEngine& engine) {
                           GameObject* hall = GameObject::Find(content::BunkerHallBake().root);
                           if (auto* bake = hall ? hall->GetComponent<game::BakedBackground>() : nullptr)
                             content::ShowBakeSources(*bake, live);
                           engine.StepFrame();
                           Graphics::DrawFrame();
                           quickest = std::min(quickest, QuickestDrawing(kViewFrames));
                         });
  });
  Report(state, best, quickest);
}
BENCHMARK(BM_BunkerDrawn)->ArgName("live")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
