#include "content/catalogue/LogicItems.h"

#include <cmath>

#include "content/catalogue/ItemBuilding.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/LogicSocket.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kBoolSocket = "Bool Socket";
constexpr const char* kNumberSocket = "Number Socket";
// Sockets and their labels draw over the items and the cables.
constexpr int kSocketOrder = 60;
// World labels are laid out in pixels, this many to a unit.
constexpr float kLabelUnits = 100.0f;

const Color kBoolColor{0.35f, 0.9f, 0.45f, 1};
const Color kNumberColor{1.0f, 0.62f, 0.2f, 1};

std::shared_ptr<Sprite> SocketSprite() {
  return PaintItemSprite(10, 10, [](int x, int y) -> Color {
    float dx = x - 4.5f, dy = y - 4.5f;
    float d = dx * dx + dy * dy;
    if (d > 25) return Color::clear();
    return d > 12 ? Color{0.15f, 0.15f, 0.17f} : Color::white();
  });
}

// A small world-space caption above the socket.
Text* WorldLabel(Transform* parent, Vec3 at, float fontSize) {
  GameObject* go = GameObject::Create("Label", parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta({220, 40});
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->sortingOrder = kSocketOrder + 1;
  auto* text = go->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  float s = 1.0f / kLabelUnits;
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale({s, s, s});
  return text;
}

void BuildSocket(GameObject& root, Color color) {
  auto* sprite = root.AddComponent<SpriteRenderer>();
  sprite->sprite = SocketSprite();
  sprite->color = color;
  sprite->sortingOrder = kSocketOrder;
  auto* tap = root.AddComponent<CircleCollider2D>();
  tap->SetRadius(0.16f);
  tap->SetIsTrigger(true);
  auto* socket = root.AddComponent<game::LogicSocket>();
  socket->spriteRenderer = sprite;
  socket->label = WorldLabel(root.transform(), {0, 0.3f, 0}, 22);
}

}  // namespace

void RegisterLogicItems() {
  Templates::Register(kBoolSocket, [](GameObject& root) { BuildSocket(root, kBoolColor); });
  Templates::Register(kNumberSocket, [](GameObject& root) { BuildSocket(root, kNumberColor); });
}

void SetUpLogicSockets(game::GlobalVars& vars) {
  vars.boolSocketPrefab = Templates::Get(kBoolSocket);
  vars.numberSocketPrefab = Templates::Get(kNumberSocket);
}

}  // namespace content
