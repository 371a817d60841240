/*
 * Adds a seeded random generator and a statistics service to the sandbox, so that boss tests
 * repeat the same rolls and can ask which boss is recorded as beaten.
 */
#pragma once
#include "../support/SandboxFixture.h"
#include "engine/base/Random.h"
#include "engine/io/Prefs.h"
#include "game/core/StatisticsManager.h"

namespace game::testing {

// The sandbox with a statistics service that knows the three bosses.
class BossFixture : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Random::InitState(11);
    auto* go = engine::GameObject::Create("Statistics");
    // The object stays inactive until its keys are set, so the service does not wake with an empty
    // list.
    go->SetActive(false);
    statistics = go->AddComponent<StatisticsManager>();
    statistics->statisticKeys = {{4, "ShadowKeeper"}, {6, "Halloween"}, {7, "Moonie"}};
    go->SetActive(true);
  }
  // The position is local to the parent, or a world position when the parent is null.
  static engine::GameObject* Child(const std::string& name, engine::GameObject* parent, engine::Vec3 at) {
    auto* go = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->transform()->SetLocalPosition(at);
    return go;
  }
  StatisticsManager* statistics = nullptr;
};

}  // namespace game::testing
