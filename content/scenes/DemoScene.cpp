#include "content/scenes/DemoScene.h"

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"

using namespace engine;

namespace content {

namespace {
class Spinner : public Behaviour {
 public:
  float degreesPerSecond = 90.0f;
  void Update() override { transform()->Rotate(degreesPerSecond * Time::deltaTime()); }
};

class Dropper : public Behaviour {
 public:
  float interval = 0.5f;
  int dropped = 0;
  static void Reflect(ComponentType& t) { t.Op("Drop", &Dropper::Drop); }
  void Start() override { InvokeRepeating("Drop", interval, interval); }
  void Drop() {
    Vec3 at{Random::Range(-5.0f, 5.0f), 5.0f, 0.0f};
    Instantiate("Crate", at, Quaternion::Euler(0, 0, Random::Range(0.0f, 360.0f)));
    ++dropped;
  }
  void OnApplicationQuit() override {
    int crates = 0;
    for (auto* root : SceneManager::GetActiveScene().GetRootGameObjects()) crates += root->name == "Crate(Clone)";
    Log::Info("Demo: dropped " + std::to_string(dropped) + " crates (" + std::to_string(crates) +
              " in the scene) over " + std::to_string(Time::time()) + " s");
  }
};
}  // namespace

void RegisterDemoScene() {
  Templates::Register("Crate", [](GameObject& root) { root.AddComponent<Spinner>()->degreesPerSecond = 45.0f; });
  SceneManager::Register("Demo", [] {
    GameObject* director = GameObject::Create("Director");
    director->AddComponent<Dropper>();
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->AddComponent<Spinner>();
    Log::Info("Demo scene loaded");
  });
}

}  // namespace content
