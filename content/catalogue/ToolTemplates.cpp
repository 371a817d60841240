/*
 * Builds the templates that the pin and cable tools place in the world, and hands those templates
 * to the tools. Cables are driven by a table: one builder turns each row into a line with a wire
 * behaviour, then adds parts according to the row's type and function. Pins and cables share one
 * removal handle builder; a pin carries its handle as a child, while a cable keeps a reference to
 * the handle template. Registration has to come first, because the cable list and the pin tool
 * setup both look templates up by name.
 */
#include "content/catalogue/ToolTemplates.h"

#include <string>

#include "content/catalogue/Liquids.h"
#include "content/sprites/ToolSprites.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/WireRandomColor.h"
#include "game/items/devices/LiquidPipeBehaviour.h"
#include "game/photo/HideInPhotoMode.h"
#include "game/tools/PhaseWireBehaviour.h"
#include "game/tools/Pin.h"
#include "game/tools/PinTool.h"
#include "game/tools/RemovableWire.h"
#include "game/tools/Rope.h"
#include "game/tools/SignalCableBehaviour.h"
#include "game/tools/WireBehaviour.h"
#include "game/tools/WireDeleter.h"

using namespace engine;
using game::WireFunction;
using game::WireType;

namespace content {

namespace {
// Cables over the props, pins over the cables, handles over everything in the world.
constexpr int kCableOrder = 40;
constexpr int kPinOrder = 45;
constexpr int kHandleOrder = 50;
constexpr float kHandleRadius = 0.18f;

// One row holds all that differs between cables. The type decides whether rope parts are added,
// and the function decides which signal, data or phase part is.
struct CableSpec {
  const char* name;
  WireType type;
  WireFunction function;
  Color color;
  float width;
  bool conductive;
  bool pipe = false;  // a rope that carries liquid between a container and a source
};

// In CableKind order.
const CableSpec kCables[] = {
    {"Weld Cable", WireType::Fixed, WireFunction::Default, {0.55f, 0.57f, 0.6f, 1}, 0.06f, true},
    {"Rope Cable", WireType::Rope, WireFunction::Default, {0.62f, 0.47f, 0.3f, 1}, 0.05f, false},
    {"Spring Cable", WireType::Spring, WireFunction::Default, {0.75f, 0.75f, 0.8f, 1}, 0.08f, true},
    {"Signal Cable", WireType::StraightUnfixed, WireFunction::Signal, {0.95f, 0.8f, 0.2f, 1}, 0.04f, false},
    {"Data Cable", WireType::StraightUnfixed, WireFunction::DataWire, {0.3f, 0.75f, 0.95f, 1}, 0.04f, false},
    {"Bandage Cable", WireType::StraightUnfixed, WireFunction::Bandage, {0.95f, 0.95f, 0.92f, 1}, 0.07f, false},
    {"Phase Cable", WireType::StraightUnfixed, WireFunction::Phase, {0.7f, 0.4f, 0.95f, 0.8f}, 0.04f, false},
    {kPipeCableName, WireType::Rope, WireFunction::Default, {0.78f, 0.86f, 0.9f, 0.9f}, 0.09f, false, true},
};

// Used both as a template of its own, for cables, and on the child object of each pin, so a change
// here shows on both.
void BuildHandle(GameObject& root) {
  auto* sprite = root.AddComponent<SpriteRenderer>();
  sprite->sprite = RemovalHandleSprite();
  sprite->sortingOrder = kHandleOrder;
  auto* tap = root.AddComponent<CircleCollider2D>();
  tap->SetRadius(kHandleRadius);
  tap->SetIsTrigger(true);  // tapped, never bumped into
  root.AddComponent<game::WireDeleter>();
  root.AddComponent<game::HideInPhotoMode>();  // a tool's handle, not part of the picture
}

void BuildPin(GameObject& root, std::shared_ptr<Sprite> head, int32_t jointForce) {
  auto* sprite = root.AddComponent<SpriteRenderer>();
  sprite->sprite = std::move(head);
  sprite->sortingOrder = kPinOrder;
  auto* pin = root.AddComponent<game::Pin>();
  pin->jointForce = jointForce;
  GameObject* handle = GameObject::Create("Handle", root.transform());
  BuildHandle(*handle);
  // Starts inactive, so a new pin shows no handle and can't be tapped away; the pin reaches it
  // through the deleter pointer set next.
  handle->SetActive(false);
  pin->deleter = handle->GetComponent<game::WireDeleter>();
}

void BuildCable(GameObject& root, const CableSpec& spec) {
  auto* line = root.AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->widthMultiplier = spec.width;
  line->SetStartColor(spec.color);
  line->SetEndColor(spec.color);
  line->sortingOrder = kCableOrder;
  auto* wire = root.AddComponent<game::WireBehaviour>();
  wire->wireType = spec.type;
  wire->wireFunction = spec.function;
  wire->isConductive = spec.conductive;
  wire->lr = line;
  auto* removable = root.AddComponent<game::RemovableWire>();
  removable->lineRenderer = line;
  // Only the Rope type counts as not straight, which covers the rope and the pipe; the spring and
  // weld cables are straight.
  removable->straight = spec.type != WireType::Rope;
  removable->deleterPrefab = Templates::Get(kRemovalHandleTemplate);
  if (spec.type == WireType::Rope) {
    auto* rope = root.AddComponent<game::Rope>();
    rope->verticesCount = 16;
    rope->parabolaDegree = 2.0f;
    rope->verticesMultiplier = 1.0f;
    rope->SetEnabled(false);
    // Dyes and pipe parts exclude each other: a pipe keeps its table colour, while a rope has that
    // colour as one of four.
    if (!spec.pipe) {
      // Ropes come in a few dyes, so crossing ones can be told apart.
      auto* dye = root.AddComponent<game::WireRandomColor>();
      dye->lineRenderer = line;
      dye->colors = {spec.color, {0.72f, 0.2f, 0.16f, 1}, {0.2f, 0.32f, 0.62f, 1}, {0.3f, 0.55f, 0.25f, 1}};
    }
    if (spec.pipe) {
      auto* pipe = root.AddComponent<game::LiquidPipeBehaviour>();
      pipe->lineRenderer = line;
      pipe->SetEnabled(false);
      rope->additionalBehaviour = pipe;
    }
  }
  // The parts below are tied to the wire by pointer, so each needs its link set as well as being
  // added. Bandage adds no part and is told apart by wireFunction alone.
  if (spec.function == WireFunction::Signal) {
    auto* light = root.AddComponent<game::SignalCableBehaviour>();
    light->lineRenderer = line;
    wire->signalCableBehaviour = light;
  }
  if (spec.function == WireFunction::DataWire) {
    auto* link = root.AddComponent<game::DataWire>();
    link->wireBehaviour = wire;
    wire->dataWire = link;
  }
  if (spec.function == WireFunction::Phase)
    wire->phaseWireBehaviour = root.AddComponent<game::PhaseWireBehaviour>();
}
}  // namespace

void RegisterToolTemplates() {
  // The handle is registered first, so its presence marks a repeated call, and cable builders can
  // find it whenever they run.
  if (Templates::Has(kRemovalHandleTemplate)) return;
  Templates::Register(kRemovalHandleTemplate, BuildHandle);
  Templates::Register(kPinTemplate, [](GameObject& root) { BuildPin(root, PinSprite(), game::Pin::kDefaultJointForce); });
  Templates::Register(kUnbreakablePinTemplate, [](GameObject& root) { BuildPin(root, UnbreakablePinSprite(), 0); });
  // The builder keeps a reference to its row, which stays valid because kCables is static; a local
  // table would leave it dangling.
  for (const CableSpec& spec : kCables)
    Templates::Register(spec.name, [&spec](GameObject& root) { BuildCable(root, spec); });
}

std::vector<game::Wire> CableKinds() {
  // Position in the list is the cable's kind: CableKind::Spring is 2, and kCables[2] is the spring
  // cable. Reordering rows would change what a saved id means.
  std::vector<game::Wire> wires;
  for (const CableSpec& spec : kCables) wires.push_back({Templates::Get(spec.name)});
  return wires;
}

void SetUpPinTool(game::PinTool& tool) {
  tool.pinPrefab = Templates::Get(kPinTemplate);
  tool.unbreakablePinPrefab = Templates::Get(kUnbreakablePinTemplate);
}

}  // namespace content
