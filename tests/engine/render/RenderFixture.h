#pragma once
#include <gtest/gtest.h>

#include "engine/render/GraphicsDevice.h"

namespace engine {

// One headless device for the whole test program; tests that need GL skip without it.
class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!GraphicsDevice::Get()) {
      WindowOptions o;
      o.title = "render tests";
      o.width = 64;
      o.height = 64;
      o.headless = true;
      o.vsync = false;
      Status s = GraphicsDevice::Create(o);
      if (!s) skipReason() = s.error();
    }
  }
  void SetUp() override {
    if (!GraphicsDevice::Get()) GTEST_SKIP() << "no GL ES 3.0 context: " << skipReason();
  }
  static std::string& skipReason() {
    static std::string reason;
    return reason;
  }
};

}  // namespace engine
