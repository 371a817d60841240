#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

// The real sandbox: every particle that an item of the catalogue, an effect it leaves (dust,
// chips, sparks, blood, smoke) or the scene's weather throws, seen close up.
class ParticleLooksTest : public testing::HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandbox(800, 600);
  }

  // Every particle system of the templates and of the scene, each as the object that carries it.
  static std::vector<engine::GameObject*> Carriers() {
    std::vector<engine::GameObject*> found;
    for (const std::string& name : engine::Templates::Names())
      if (engine::GameObject* root = engine::Templates::Get(name))
        for (engine::ParticleSystem* p : root->GetComponentsInChildren<engine::ParticleSystem>(true))
          found.push_back(p->gameObject());
    for (engine::ParticleSystem* p : engine::FindObjectsOfType<engine::ParticleSystem>(true))
      found.push_back(p->gameObject());
    return found;
  }

  // Brightness of each pixel as the frame stands, drawn over black without post effects.
  static std::vector<float> Brightness() {
    engine::Graphics::DrawFrame();
    auto shot = engine::Graphics::CaptureScreen();
    if (!shot.ok()) ADD_FAILURE() << shot.error();
    std::vector<float> out;
    if (shot.ok())
      for (engine::Color32 c : (*shot)->GetPixels32()) out.push_back(std::max({c.r, c.g, c.b}) / 255.0f);
    return out;
  }

  struct Look {
    float peak = 0;      // brightest pixel
    float fill = 0;      // share of the lit pixels' bounding box that they cover
    float steepest = 0;  // largest step between neighbouring pixels, as a share of the peak
    int across = 0;      // the bounding box's larger side, in pixels
  };

  // What one particle looks like, `lit` less what the interface alone draws (`under`).
  static Look Measure(const std::vector<float>& lit, const std::vector<float>& under, int width, int height) {
    Look look;
    auto at = [&](int x, int y) { return under[y * width + x] > 0 ? 0.0f : lit[y * width + x]; };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) look.peak = std::max(look.peak, at(x, y));
    if (look.peak <= 0.02f) return look;
    int x0 = width, y0 = height, x1 = -1, y1 = -1, count = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        float here = at(x, y);
        if (x + 1 < width) look.steepest = std::max(look.steepest, std::fabs(at(x + 1, y) - here));
        if (y + 1 < height) look.steepest = std::max(look.steepest, std::fabs(at(x, y + 1) - here));
        if (here < 0.1f * look.peak) continue;
        ++count;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    look.steepest /= look.peak;
    look.across = std::max(x1 - x0, y1 - y0) + 1;
    look.fill = static_cast<float>(count) / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
    return look;
  }
};

// Drawn alone and large, no particle is a square block: it either fades softly at its rim (dust,
// drops, sparks) or is a chip of uneven shape turned at its own angle (debris). A particle
// without a picture of its own is a plain square square to the screen, which fills its box and
// stops at a hard edge.
TEST_F(ParticleLooksTest, NoParticleOfTheCatalogueItsEffectsOrTheWeatherIsDrawnAsASquareBlock) {
  const int width = engine::Graphics::screenWidth(), height = engine::Graphics::screenHeight();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  std::vector<engine::GameObject*> carriers = Carriers();
  for (engine::Renderer* r : engine::FindObjectsOfType<engine::Renderer>()) r->SetEnabled(false);
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = engine::Color::black();
  camera->postProcessing = false;
  const engine::Vec3 far{5000, 5000, 0};
  camera->transform()->SetPosition({far.x, far.y, camera->transform()->position().z});
  const std::vector<float> under = Brightness();

  int seen = 0;
  for (engine::GameObject* carrier : carriers) {
    engine::GameObject* copy = engine::Instantiate(carrier);
    copy->SetActive(true);
    for (engine::Renderer* r : copy->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(false);
    auto* particles = copy->GetComponent<engine::ParticleSystem>();
    particles->SetEnabled(true);
    for (uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(::testing::Message() << carrier->transform()->root()->gameObject()->name << " / " << carrier->name
                                        << ", particle " << seed);
      particles->Clear(false);
      particles->SetRandomSeed(seed);
      particles->Emit(1);
      if (particles->particleCount() == 0) continue;
      // A third into its life, where fades that start from nothing have come up.
      engine::Particle one = particles->particles().front();
      one.remainingLifetime = one.startLifetime * 0.7f;
      one.position = {far.x, far.y, one.position.z};
      float size = one.startSize;
      if (particles->sizeOverLifetime.enabled) size *= particles->sizeOverLifetime.size.Evaluate(0.3f, one.pick);
      if (!(size > 0)) continue;
      particles->SetParticles({one});
      // Close enough that the particle spans some 60 pixels.
      camera->orthographicSize = size * static_cast<float>(height) / 120.0f;
      Look look = Measure(Brightness(), under, width, height);
      if (look.peak <= 0.02f) {
        ADD_FAILURE() << "the particle does not show";
        continue;
      }
      ++seen;
      EXPECT_GT(look.across, 30) << "the particle is seen close up";
      bool block = look.fill > 0.9f && look.steepest > 0.5f;
      EXPECT_FALSE(block) << "fills " << look.fill << " of its box, with a step of " << look.steepest
                          << " of its brightness at its edge";
    }
    copy->SetActive(false);
    engine::Object::Destroy(copy);
  }
  // Dust, chips and sparks of props and weapons, the blood of a wound, smoke, weather.
  EXPECT_GT(seen, 60) << "particles drawn";
}

}  // namespace
}  // namespace content
