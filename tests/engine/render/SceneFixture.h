/*
 * Builds a small scene for sprite tests and turns what the camera draws into pixels that can be
 * compared exactly. SetUp readies the global shader and sorting state and one camera on the shared
 * target; a test then places sprites with AddSprite, calls Draw, and looks up pixels in the
 * returned copy. The camera pointer stays null until SetUp has run past its skip check, and Draw
 * relies on it.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {

// A 32 x 32 target seen by a camera of orthographic size 2, so one world unit is 8
// pixels and the world origin sits at pixel (16, 16). Sprites are 8 texels per unit.
class SceneTest : public RenderTest {
 public:
  static constexpr int kSize = 32;
  static constexpr float kPpu = 8.0f;
 protected:
  TestEngine engine;
  std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(kSize, kSize);
  Camera* camera = nullptr;

  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by itself
    // before it creates a camera.
    if (IsSkipped()) return;
    Shader::ResetGlobals();
    SortingLayer::SetLayers({"Default"});
    camera = MakeCamera(target);
  }

  Camera* MakeCamera(std::shared_ptr<RenderTexture> rt, const std::string& name = "Camera") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({0, 0, -10});
    Camera* c = go->AddComponent<Camera>();
    c->orthographicSize = 2.0f;
    c->backgroundColor = Color::black();
    c->targetTexture = std::move(rt);
    return c;
  }

 public:
  static std::shared_ptr<Texture2D> Solid(int w, int h, Color c) {
    auto t = *Texture2D::Create(w, h);
    // Point filtering keeps neighbouring texels from blending, so edge pixels hold exact colours.
    t->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    // SetPixel changes the CPU copy; drawing shows the colours after Apply.
    t->Apply();
    return t;
  }

 protected:
  SpriteRenderer* AddSprite(std::shared_ptr<Texture2D> tex, Vec3 pos, Vec2 pivot = {0.5f, 0.5f},
                            const std::string& name = "Sprite") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* r = go->AddComponent<SpriteRenderer>();
    // The sprite takes the whole texture: 8 texels at kPpu 8 make one world unit, which is 8
    // target pixels.
    r->sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                               pivot, kPpu);
    return r;
  }

  // Draws the camera and reads its target back.
  std::shared_ptr<Texture2D> Draw() {
    camera->Render();
    auto out = *Texture2D::Create(kSize, kSize);
    // Reads the camera's current target, so a test that swaps it still gets what was drawn; the
    // target must cover kSize x kSize.
    Status s = out->ReadPixels(camera->targetTexture.get(), {0, 0, kSize, kSize}, 0, 0);
    EXPECT_TRUE(s.ok()) << s.error();
    return out;
  }

  static Color32 At(const std::shared_ptr<Texture2D>& t, int x, int y) { return Color32(t->GetPixel(x, y)); }
  static constexpr Color32 kRed{255, 0, 0, 255};
  static constexpr Color32 kGreen{0, 255, 0, 255};
  static constexpr Color32 kBlue{0, 0, 255, 255};
  static constexpr Color32 kBlack{0, 0, 0, 255};
};

}  // namespace engine
