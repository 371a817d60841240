#pragma once
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestEngine.h"

namespace engine::testing {

// A clean engine and default physics settings, with helpers for the usual bodies.
struct PhysicsTest : ::testing::Test {
  TestEngine engine;
  PhysicsTest() { Physics2D::ResetSettings(); }
  ~PhysicsTest() override { Physics2D::ResetSettings(); }

  // Fixed steps of 0.02 s each (one per frame of that length).
  void Steps(int n) { engine.StepFrames(n, 0.02); }

  static GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, bool dynamic = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    if (dynamic) go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
  }
  static GameObject* Floor() { return Box("floor", {0, -0.5f}, {20, 1}, false); }
};

}  // namespace engine::testing
