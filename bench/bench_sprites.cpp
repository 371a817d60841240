// One frame of 10,000 sprites cut from a single atlas, drawn headless: the whole path
// from renderers through sorting and batching to the presented frame.
#include <benchmark/benchmark.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteBatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {

constexpr int kSprites = 10000;
constexpr int kAtlasCells = 8;  // an 8 x 8 grid of 32-texel cells

// On failure the benchmark is marked as skipped with the reason, and the caller must return before
// it makes a texture or draws.
bool InitGraphics(benchmark::State& state) {
  WindowOptions o;
  o.title = "bench_sprites";
  o.width = 1280;
  o.height = 720;
  o.headless = true;
  o.vsync = false;
  if (Status s = Graphics::Init(o); !s) {
    state.SkipWithError(("no GL ES 3.0 context: " + s.error()).c_str());
    return false;
  }
  return true;
}

std::shared_ptr<Texture2D> MakeAtlas() {
  int side = kAtlasCells * 32;
  auto atlas = *Texture2D::Create(side, side);
  // Red rises with the cell's column and green with its row, while bit 16 of x ^ y lays a 16-texel
  // check in blue. Texel (40, 70) lies in column 1, row 2: red 0.125, green 0.25, and 40 ^ 70 =
  // 110 lacks that bit, so blue is 0.3.
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      atlas->SetPixel(x, y, Color((x / 32) / 8.0f, (y / 32) / 8.0f, ((x ^ y) & 16) ? 1.0f : 0.3f, 1));
  atlas->Apply();
  return atlas;
}

void BuildScene(const std::shared_ptr<Texture2D>& atlas) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 10.0f;
  std::vector<std::shared_ptr<Sprite>> cells;
  for (int i = 0; i < kAtlasCells * kAtlasCells; ++i)
    cells.push_back(Sprite::Create(atlas, Rect((i % kAtlasCells) * 32.0f, (i / kAtlasCells) * 32.0f, 32, 32),
                                   {0.5f, 0.5f}, 100.0f));
  for (int i = 0; i < kSprites; ++i) {
    GameObject* go = GameObject::Create("s");
    // A 100 x 100 grid, x from -17 to 16.66 and y from -9.5 to 9.31. A sprite is 32 / 100 = 0.32
    // units across, more than the 0.19 between rows, so rows overlap and the drawing order
    // matters.
    go->transform()->SetPosition({(i % 100) * 0.34f - 17.0f, (i / 100) * 0.19f - 9.5f, (i % 13) * 0.01f});
    go->transform()->SetEulerAngles({0, 0, static_cast<float>(i % 360)});
    auto* r = go->AddComponent<SpriteRenderer>();
    // Cell, order and alpha vary from one sprite to the next, but the texture is the same atlas
    // throughout.
    r->sprite = cells[i % cells.size()];
    r->sortingOrder = i % 4;
    r->color = Color(1, 1, 1, (i % 3) ? 1.0f : 0.7f);
  }
}

void BM_SpriteFrame(benchmark::State& state) {
  TestEngine engine;
  if (!InitGraphics(state)) return;
  auto atlas = MakeAtlas();
  BuildScene(atlas);
  for (auto _ : state) {
    Graphics::BeginFrame();
    Graphics::RenderAllCameras();
    Graphics::Present();
    // Waits until the GL commands have completed, so the time covers the drawing and not just its
    // submission.
    glFinish();
  }
  // These are the figures of the last frame, not an average over the run.
  state.counters["draw_calls"] = Graphics::lastFrameStats().drawCalls;
  state.counters["sprites"] = kSprites;
  state.counters["vertices"] = Graphics::lastFrameStats().vertices;
}
BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMillisecond);

// The floor: the same number of quads already built, uploaded and drawn in one call,
// with no renderers, sorting or batching in between.
void BM_RawQuadsFloor(benchmark::State& state) {
  TestEngine engine;
  if (!InitGraphics(state)) return;
  auto atlas = MakeAtlas();
  auto material = std::make_shared<Material>(Shader::spriteUnlit());
  RenderQueue queue;
  // The key holds raw pointers, so the material and the atlas must outlive the loop that draws the
  // queue.
  DrawKey key;
  key.material = material.get();
  key.texture = atlas.get();
  for (int i = 0; i < kSprites; ++i) {
    // Positions are already clip coordinates: 100 steps of 0.02 span -1 to 1, hence the identity
    // matrix below. Texture coordinates up to 0.125 cover one of the eight cells across.
    float x = (i % 100) * 0.02f - 1, y = (i / 100) * 0.02f - 1;
    SpriteVertex q[4] = {{{x, y + 0.02f, 0}, {0, 0.125f}, Color::white()},
                         {{x + 0.02f, y + 0.02f, 0}, {0.125f, 0.125f}, Color::white()},
                         {{x, y, 0}, {0, 0}, Color::white()},
                         {{x + 0.02f, y, 0}, {0.125f, 0}, Color::white()}};
    queue.AddQuad(key, q);
  }
  SpriteBatcher batcher;
  PropertySheet values;
  values.SetMatrix(Shader::PropertyToID("_MatrixVP"), Matrix4x4::identity());
  for (auto _ : state) {
    Graphics::BeginFrame();
    RenderTexture::screenTarget()->BindAsTarget();
    benchmark::DoNotOptimize(batcher.Draw(queue, values));
    Graphics::Present();
    glFinish();
  }
  state.counters["draw_calls"] = Graphics::lastFrameStats().drawCalls;
}
BENCHMARK(BM_RawQuadsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
