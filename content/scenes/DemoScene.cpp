/*
 * Registers a crate template and a scene that drops copies of it onto a floor. The two meet only
 * through the name "Crate", so the template must be registered by the time the dropper first
 * fires. Loading the scene builds its objects, a repeating timer then adds one crate per call up
 * to a limit, and quitting logs how many bodies had settled. The sprites are painted in memory on
 * first use and shared afterwards.
 */
#include "content/scenes/DemoScene.h"

#include "content/ui/DemoPanel.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace content {

namespace {
// A 32x32 crate: planks with a darker frame and a cross brace, painted once.
std::shared_ptr<Sprite> CrateSprite() {
  // The static makes the painting run once, on the first call. A failed texture gives a null
  // sprite that is kept as well, so later calls do not try again.
  static std::shared_ptr<Sprite> sprite = [] {
    auto tex = Texture2D::Create(32, 32);
    if (!tex) return std::shared_ptr<Sprite>();
    Color wood{0.72f, 0.5f, 0.28f}, dark{0.42f, 0.27f, 0.13f};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        bool frame = x < 3 || y < 3 || x > 28 || y > 28;
        // Both tests pass for differences of -1, 0 and 1, so each diagonal is three pixels wide:
        // in row 10, x is 9 to 11 and 20 to 22.
        bool brace = std::abs(x - y) < 2 || std::abs(x - (31 - y)) < 2;
        bool seam = y % 8 == 0;
        (*tex)->SetPixel(x, y, frame || brace ? dark : (seam ? wood * 0.85f : wood));
      }
    (*tex)->Apply();
    return Sprite::Create(*tex, Rect{0, 0, 32, 32}, {0.5f, 0.5f}, 32.0f);
  }();
  return sprite;
}

std::shared_ptr<Sprite> FloorSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    auto tex = Texture2D::Create(8, 8);
    if (!tex) return std::shared_ptr<Sprite>();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) (*tex)->SetPixel(x, y, y > 5 ? Color{0.35f, 0.55f, 0.3f} : Color{0.4f, 0.33f, 0.26f});
    (*tex)->Apply();
    return Sprite::Create(*tex, Rect{0, 0, 8, 8}, {0.5f, 0.5f}, 8.0f);
  }();
  return sprite;
}

class Dropper : public Behaviour {
 public:
  float interval = 0.4f;
  int dropped = 0;
  // InvokeRepeating names Drop by this registered string, so the two must stay equal.
  static void Reflect(ComponentType& t) { t.Op("Drop", &Dropper::Drop); }
  void Start() override { InvokeRepeating("Drop", 0.1f, interval); }
  void Drop() {
    // The timer is not cancelled: the first twelve calls, at about 0.1 to 4.5 s, drop crates and
    // later ones return here.
    if (dropped >= 12) return;
    Vec3 at{Random::Range(-4.0f, 4.0f), 6.0f, 0.0f};
    Instantiate("Crate", at, Quaternion::Euler(0, 0, Random::Range(0.0f, 360.0f)));
    ++dropped;
  }
  void OnApplicationQuit() override {
    int resting = 0;
    for (auto* rb : FindObjectsOfType<Rigidbody2D>())
      if (rb->IsSleeping() || rb->velocity().magnitude() < 0.1f) ++resting;
    Log::Info("Demo: dropped " + std::to_string(dropped) + " crates, " + std::to_string(resting) +
              " at rest after " + std::to_string(Time::time()) + " s");
  }
};
}  // namespace

void RegisterDemoScene() {
  Templates::Register("Crate", [](GameObject& root) {
    root.AddComponent<SpriteRenderer>()->sprite = CrateSprite();
    root.AddComponent<Rigidbody2D>();
    root.AddComponent<BoxCollider2D>();
  });
  SceneManager::Register("Demo", [] {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 1, -10});
    camera->AddComponent<Camera>()->orthographicSize = 6.0f;

    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -4, 0});
    // The sprite is one unit wide (8 pixels at 8 per unit), so the floor spans x -10 to 10, beyond
    // the drop range of -4 to 4.
    floor->transform()->SetLocalScale({20, 1, 1});
    floor->AddComponent<SpriteRenderer>()->sprite = FloorSprite();
    floor->AddComponent<BoxCollider2D>();

    GameObject::Create("Director")->AddComponent<Dropper>();
    BuildDemoPanel();
    Log::Info("Demo scene loaded");
  });
}

}  // namespace content
