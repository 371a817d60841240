#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/TestEngine.h"

namespace game::testing {

// Makes the one headless GL device of the test program; the reason when it cannot.
inline bool EnsureHeadlessDevice(std::string* reason = nullptr) {
  if (engine::GraphicsDevice::Get()) return true;
  engine::WindowOptions o;
  o.title = "photo mode tests";
  o.width = 64;
  o.height = 64;
  o.headless = true;
  o.vsync = false;
  engine::Status s = engine::GraphicsDevice::Create(o);
  if (!s && reason) *reason = s.error();
  return static_cast<bool>(s);
}

// A clean engine with one headless GL device for the whole program; tests that draw
// skip without it.
class PhotoModeGpuFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureHeadlessDevice(&SkipReason()); }
  void SetUp() override {
    if (!engine::GraphicsDevice::Get()) GTEST_SKIP() << "no GL ES 3.0 context: " << SkipReason();
  }
  static std::string& SkipReason() {
    static std::string reason;
    return reason;
  }
  // A float target filled with one colour.
  static std::shared_ptr<engine::RenderTexture> Filled(engine::Color c, int w = 8, int h = 8) {
    auto t = std::make_shared<engine::RenderTexture>(w, h, 0, engine::RenderTextureFormat::ARGBHalf);
    t->Clear(c);
    return t;
  }
  static engine::Color Pixel(engine::RenderTexture& t, int x = 0, int y = 0) {
    auto pixels = t.ReadBack({x, y, 1, 1});
    return pixels ? pixels.value()[0] : engine::Color::clear();
  }

  engine::TestEngine engine;
};

}  // namespace game::testing
