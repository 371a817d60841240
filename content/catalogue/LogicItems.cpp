/*
 * Builds the logic items, such as gates, meters, sensors and timers, and the two socket templates
 * used to wire them. A builder starts from a shared metal body, adds the component that does the
 * item's work, and hands it the points, labels, lamps, parameters and signal source it will use.
 * Registration walks one table, registers each builder as a template, then takes the catalogue
 * icon from the built template. The sockets are passed to the global variables in a separate step,
 * which has to follow registration. Handlers are bound by method name as a string, so those
 * strings must match the components.
 */
#include "content/catalogue/LogicItems.h"

#include <cmath>
#include <functional>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/sounds/CollisionSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/core/StoredData.h"
#include "game/photo/HideInPhotoMode.h"
#include "game/items/devices/Altimeter.h"
#include "game/items/devices/AngleModule.h"
#include "game/items/devices/Comparator.h"
#include "game/items/devices/DistanceMeterBehaviour.h"
#include "game/items/devices/FireSensor.h"
#include "game/items/devices/ForwardActivatorBehaviour.h"
#include "game/items/devices/LerpBlock.h"
#include "game/items/devices/LivingSensor.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicGate.h"
#include "game/items/devices/MathBlock.h"
#include "game/items/devices/MetalSensor.h"
#include "game/items/devices/NumberCell.h"
#include "game/items/devices/PushDetector.h"
#include "game/items/devices/RandomizerCell.h"
#include "game/items/devices/RepeaterBehaviour.h"
#include "game/items/devices/SensorBehaviour.h"
#include "game/items/devices/Speedometer.h"
#include "game/items/devices/TimerBehaviour.h"
#include "game/tools/ContextButton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/LogicSocket.h"

using namespace engine;

namespace content {

namespace {

// These names are the link between RegisterLogicItems, which registers the socket templates, and
// SetUpLogicSockets, which fetches them.
constexpr const char* kBoolSocket = "Bool Socket";
constexpr const char* kNumberSocket = "Number Socket";
// Sockets and their labels draw over the items and the cables.
constexpr int kSocketOrder = 60;
// World labels are laid out in pixels, this many to a unit.
constexpr float kLabelUnits = 100.0f;

const Color kBoolColor{0.35f, 0.9f, 0.45f, 1};
// The comparator's input lamps repeat this orange as literal numbers, so a change here needs one
// there to keep them matching.
const Color kNumberColor{1.0f, 0.62f, 0.2f, 1};

// A white core inside a dark ring, so the renderer's tint colours mainly the core. Distances are
// squared from the centre at 4.5: pixel (4, 4) gives 0.5 and is white, (0, 4) gives 20.5 and is
// ring, and the corner (0, 0) gives 40.5 and stays clear. Light uses the same picture for lamps.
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
  // The text is laid out in pixels and the object is scaled by 1/100, so the 220 by 40 box covers
  // 2.2 by 0.4 units and a font size of 22 comes to about 0.22 units.
  GameObject* go = GameObject::Create("Label", parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta({220, 40});
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  // One above the sockets, so a caption is not hidden by a socket it overlaps.
  canvas->sortingOrder = kSocketOrder + 1;
  auto* text = go->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = TextAnchor::MiddleCenter;
  // Keeps the caption from catching the pointer in front of what lies under it.
  text->raycastTarget = false;
  float s = 1.0f / kLabelUnits;
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale({s, s, s});
  return text;
}

// One builder for both socket kinds; only the colour differs.
void BuildSocket(GameObject& root, Color color) {
  auto* sprite = root.AddComponent<SpriteRenderer>();
  sprite->sprite = SocketSprite();
  sprite->color = color;
  sprite->sortingOrder = kSocketOrder;
  auto* tap = root.AddComponent<CircleCollider2D>();
  tap->SetRadius(0.16f);
  // A trigger can be found by the pointer but does not collide, so sockets never knock against
  // items.
  tap->SetIsTrigger(true);
  auto* socket = root.AddComponent<game::LogicSocket>();
  socket->spriteRenderer = sprite;
  socket->label = WorldLabel(root.transform(), {0, 0.3f, 0}, 22);
  // Sockets are interface: they stay out of photos.
  root.AddComponent<game::HideInPhotoMode>();
}

// Paints a dark one-pixel outline, a two-pixel border with a faint checker, and the face inside.
// At 24 by 20 the face spans columns 3 to 20 and rows 3 to 16. A panel two pixels high is all
// outline, so the progress bars below come out as one flat colour, 0.7 of the body's, and their
// face colour never shows.
std::shared_ptr<Sprite> PanelSprite(int w, int h, Color body, Color face) {
  return PaintItemSprite(w, h, [=](int x, int y) -> Color {
    bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    if (edge) return Painter::Shade(body, 0.7f);
    bool screen = x > 2 && y > 2 && x < w - 3 && y < h - 3;
    return screen ? face : Painter::Shade(body, 0.95f + 0.05f * ((x + y) % 2));
  });
}

// The shared start of every logic item: a small metal box with its socket host.
game::LogicComponentBase* LogicBody(GameObject& root, std::shared_ptr<Sprite> sprite) {
  // Comes before the host, because the PhysicalBehaviour looked up two lines down is supplied by
  // this call.
  BuildItemBody(root, std::move(sprite), game::MaterialType::Metal, 0.5f);
  auto* host = root.AddComponent<game::LogicComponentBase>();
  host->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  return host;
}

// Returned switched off: the whole object is inactive, so whoever owns the lamp has to activate it
// before it shows.
GameObject* Light(GameObject& root, Vec3 at, Color color) {
  GameObject* light = GameObject::Create("Indicator", root.transform());
  light->transform()->SetLocalPosition(at);
  auto* sprite = light->AddComponent<SpriteRenderer>();
  sprite->sprite = SocketSprite();
  sprite->color = color;
  sprite->sortingOrder = 5;
  light->transform()->SetLocalScale({0.5f, 0.5f, 1});
  light->SetActive(false);
  return light;
}

// A lamp beside an input, lit while the input is wired; the gate picks its material.
SpriteRenderer* InputLight(GameObject& root, Vec3 at) {
  GameObject* light = Light(root, at, Color::white());
  // The reverse of a plain lamp: the object is active and only its renderer is off, because the
  // gate holds the renderer and not the object.
  light->SetActive(true);
  auto* sprite = light->GetComponent<SpriteRenderer>();
  sprite->SetEnabled(false);
  return sprite;
}

// Copies the default material first. Setting the colour on the default itself would tint whatever
// else draws with it.
std::shared_ptr<Material> Tinted(Color color) {
  auto material = std::make_shared<Material>(*SpriteRenderer::defaultMaterial());
  material->SetColor("_Color", color);
  return material;
}

// A bindable source offers "Bind button", so an on-screen game button sends its signal;
// sources whose state their inputs decide (gates, sensors) do not.
game::SignalSource* Signal(GameObject& root, game::LogicComponentBase* host, GameObject* indicator,
                           bool bindable = false) {
  // The root needs its PhysicalBehaviour already. Host and indicator may both be null: sensors and
  // the timer drive a lamp of their own, and the activator has no socket host.
  auto* source = root.AddComponent<game::SignalSource>();
  source->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  source->logicComponent = host;
  source->indicator = indicator;
  source->createBindButton = bindable;
  return source;
}

// Creates the item's store and also hangs it on the PhysicalBehaviour. Call it once per item,
// since a second call would add another store and leave the first one unlinked there.
game::StoredData* Data(GameObject& root) {
  auto* data = root.AddComponent<game::StoredData>();
  root.GetComponent<game::PhysicalBehaviour>()->storedData = data;
  return data;
}

// An empty child, so the marked place moves and turns with the item.
Transform* Point(GameObject& root, const char* name, Vec3 at) {
  GameObject* point = GameObject::Create(name, root.transform());
  point->transform()->SetLocalPosition(at);
  return point->transform();
}

// Centred on the panel. The caller keeps the pointer only if the text will change later.
Text* Face(GameObject& root, const std::string& text) {
  Text* label = WorldLabel(root.transform(), {0, 0, 0}, 26);
  label->text = text;
  return label;
}

// Both ends start unset and the line starts disabled, so nothing is drawn until the component
// using it places and enables it.
LineRenderer* Beam(GameObject& root, Color color) {
  auto* line = root.AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->widthMultiplier = 0.03f;
  line->SetStartColor(color);
  line->SetEndColor(color);
  line->sortingOrder = 30;
  line->SetEnabled(false);
  return line;
}

void BuildGate(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(24, 20, {0.3f, 0.32f, 0.36f}, {0.1f, 0.12f, 0.14f}));
  auto* gate = root.AddComponent<game::LogicGate>();
  gate->logicBase = host;
  gate->inputAPoint = Point(root, "A", {-0.35f, 0.15f, 0});
  gate->inputBPoint = Point(root, "B", {-0.35f, -0.15f, 0});
  gate->outputPoint = Point(root, "Out", {0.35f, 0, 0});
  // The starting caption; the menu entries and the loaded value go through the gate's own methods.
  gate->modeLabel = Face(root, "AND");
  gate->signalSource = Signal(root, host, Light(root, {0.2f, 0.2f, 0}, {0.4f, 1, 0.4f}));
  gate->leftIndicator = InputLight(root, {-0.2f, 0.15f, 0});
  gate->rightIndicator = InputLight(root, {-0.2f, -0.15f, 0});
  gate->yellowMaterial = Tinted({1, 0.85f, 0.2f, 1});
  gate->greenMaterial = Tinted({0.35f, 1, 0.4f, 1});
  // The store must exist before the load handler is attached two lines down. The key names the
  // saved value, so changing it would cut items off from values saved under the old one.
  gate->storedData = Data(root);
  gate->storedDataKey = "gateType";
  gate->storedData->onDataLoaded.AddPersistent(gate, "SetLoadedGateType");
  const char* names[] = {"AND", "OR", "NOT", "XOR", "XNOR", "NAND", "NOR"};
  // Runs parallel to the names above: entry 3 shows "XOR" and calls SetXor. A new gate needs a
  // line in both arrays and a higher count in the loop.
  const char* ops[] = {"SetAnd", "SetOr", "SetNot", "SetXor", "SetXnor", "SetNand", "SetNor"};
  for (int i = 0; i < 7; ++i) ContextEntry(root, names[i], gate, ops[i]);
}

void BuildComparator(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(24, 20, {0.28f, 0.3f, 0.4f}, {0.1f, 0.12f, 0.16f}));
  auto* comparator = root.AddComponent<game::Comparator>();
  comparator->logicBase = host;
  comparator->inputAPoint = Point(root, "A", {-0.35f, 0.15f, 0});
  comparator->inputBPoint = Point(root, "B", {-0.35f, -0.15f, 0});
  comparator->outputPoint = Point(root, "Out", {0.35f, 0, 0});
  comparator->compareModeLabel = Face(root, ">");
  comparator->signalSource = Signal(root, host, Light(root, {0.2f, 0.2f, 0}, {0.4f, 1, 0.4f}));
  // These are whole lamp objects, off until activated, where the logic gate takes bare renderers
  // with materials.
  comparator->leftIndicator = Light(root, {-0.2f, 0.15f, 0}, {1, 0.62f, 0.2f});
  comparator->rightIndicator = Light(root, {-0.2f, -0.15f, 0}, {1, 0.62f, 0.2f});
  comparator->storedData = Data(root);
  comparator->storedDataKey = "compareMode";
  comparator->storedData->onDataLoaded.AddPersistent(comparator, "SetLoadedCompareMode");
  ContextEntry(root, ">", comparator, "SetGreater");
  ContextEntry(root, "<", comparator, "SetLess");
  ContextEntry(root, "=", comparator, "SetEqual");
}

// The operation and its sign arrive separately and nothing here checks that they agree; the sign
// is only a caption and the operation decides the result.
void BuildMath(GameObject& root, game::MathBlock::OperationType op, const char* sign) {
  auto* host = LogicBody(root, PanelSprite(20, 20, {0.35f, 0.3f, 0.25f}, {0.12f, 0.1f, 0.08f}));
  auto* block = root.AddComponent<game::MathBlock>();
  block->logicBase = host;
  block->operationType = op;
  Face(root, sign);
}

void BuildNumberCell(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(20, 20, {0.25f, 0.35f, 0.3f}, {0.08f, 0.12f, 0.1f}));
  auto* cell = root.AddComponent<game::NumberCell>();
  cell->logicBase = host;
  // Starting value, lowest and highest follow the caption. The face below begins with the text "1"
  // to match the starting value of 1, so the two change together.
  cell->parameterBehaviour = NumberParameter(root, "Number", 1, -100000, 100000);
  // Lets an edit in the menu reach the cell, which would otherwise not be told of it.
  cell->parameterBehaviour->onFloatChanged.AddPersistent(cell, "UpdateNumber");
  cell->numberText = Face(root, "1");
  BindActivation(root, cell);
}

void BuildRandomCell(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(24, 20, {0.35f, 0.25f, 0.35f}, {0.12f, 0.08f, 0.12f}));
  auto* cell = root.AddComponent<game::RandomizerCell>();
  cell->logicBase = host;
  cell->inputAPoint = Point(root, "A", {-0.35f, 0.15f, 0});
  cell->inputBPoint = Point(root, "B", {-0.35f, -0.15f, 0});
  cell->outputPoint = Point(root, "Out", {0.35f, 0, 0});
  cell->display = Face(root, "?");
  BindActivation(root, cell);
}

// Takes three inputs where the gates take two: From and Time sit on the left, To on top and Out on
// the right. The panel is wider to make room, so the points stand further out, at 0.42 instead of
// 0.35.
void BuildInterpolator(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(28, 20, {0.3f, 0.3f, 0.3f}, {0.1f, 0.1f, 0.1f}));
  auto* lerp = root.AddComponent<game::LerpBlock>();
  lerp->logicBase = host;
  lerp->aPoint = Point(root, "From", {-0.42f, 0.18f, 0});
  lerp->tPoint = Point(root, "Time", {-0.42f, -0.18f, 0});
  lerp->bPoint = Point(root, "To", {0, 0.3f, 0});
  lerp->outPoint = Point(root, "Out", {0.42f, 0, 0});
  // The lowest duration is 0.01, so the menu cannot set it to zero.
  lerp->parameterBehaviour = NumberParameter(root, "Duration", 0.5f, 0.01f, 600);
  lerp->parameterBehaviour->onFloatChanged.AddPersistent(lerp, "SetDefaultDuration");
  GameObject* bar = GameObject::Create("Fill", root.transform());
  bar->transform()->SetLocalPosition({-0.3f, -0.28f, 0});
  auto* fill = bar->AddComponent<SpriteRenderer>();
  fill->sprite = PanelSprite(19, 2, {0.3f, 0.8f, 0.95f}, {0.3f, 0.8f, 0.95f});
  fill->sortingOrder = 5;
  lerp->fillBar = bar->transform();
  BindActivation(root, lerp);
}

// Has no activation bound and no menu parameter.
void BuildAltimeter(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(20, 20, {0.3f, 0.34f, 0.3f}, {0.9f, 0.9f, 0.85f}));
  auto* meter = root.AddComponent<game::Altimeter>();
  meter->logicBase = host;
  meter->altitudeText = Face(root, "0 m");
}

void BuildAngleModule(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(20, 20, {0.34f, 0.3f, 0.3f}, {0.1f, 0.1f, 0.1f}));
  auto* module = root.AddComponent<game::AngleModule>();
  module->logicBase = host;
  // Measures the item itself, so the target is its own transform.
  module->target = root.transform();
  module->speedText = Face(root, "0*");
  BindActivation(root, module);
}

void BuildSpeedometer(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(20, 20, {0.3f, 0.3f, 0.36f}, {0.9f, 0.9f, 0.85f}));
  auto* meter = root.AddComponent<game::Speedometer>();
  meter->logicBase = host;
  // The body comes from LogicBody, so this lookup has to stay after that call.
  meter->target = root.GetComponent<Rigidbody2D>();
  meter->speedText = Face(root, "0 km/h");
  BindActivation(root, meter);
}

void BuildRangeFinder(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(24, 12, {0.25f, 0.25f, 0.28f}, {0.1f, 0.1f, 0.1f}));
  auto* meter = root.AddComponent<game::DistanceMeterBehaviour>();
  meter->logicComponent = host;
  meter->lineRenderer = Beam(root, {1, 0.2f, 0.2f, 0.8f});
  meter->parameterBehaviour = NumberParameter(root, "Range", 20, 1, 200);
  meter->rayPoint = Point(root, "Ray", {0.4f, 0, 0});
  // Placed above the item, since the panel is only 12 pixels high and has no room for the reading.
  meter->distanceText = WorldLabel(root.transform(), {0, 0.35f, 0}, 24);
  // Leaves out layer 7 alone: 1 << 7 sets that one bit, and the complement keeps the other layers.
  meter->hitMask = ~(1 << 7);
  BindActivation(root, meter);
}

// The three sensors share beam, range, lamp and signal, and differ only in `Variant`, which judges
// a target. On a new target the shared sensor raises its event, the variant's ValidateTarget runs,
// and the variant answers through its pointer back to the sensor. A new variant needs both that
// method and a `sensorBehaviour` field.
template <typename Variant>
void BuildSensor(GameObject& root, Color lens) {
  auto* host = LogicBody(root, PanelSprite(20, 12, {0.28f, 0.28f, 0.3f}, lens));
  auto* sensor = root.AddComponent<game::SensorBehaviour>();
  sensor->lineRenderer = Beam(root, lens.WithAlpha(0.7f));
  sensor->parameterBehaviour = NumberParameter(root, "Range", 10, 0.5f, 100);
  sensor->rayPoint = Point(root, "Ray", {0.34f, 0, 0});
  sensor->indicator = Light(root, {-0.15f, 0.1f, 0}, lens);
  // No indicator is passed, because the sensor holds the lamp made on the line above.
  sensor->signalSource = Signal(root, host, nullptr);
  auto* variant = root.AddComponent<Variant>();
  variant->sensorBehaviour = sensor;
  // Bound after the variant is added, as it needs the variant's pointer.
  sensor->onNewTarget.AddPersistent(variant, "ValidateTarget");
  BindActivation(root, sensor);
}

void BuildImpactDetector(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(20, 16, {0.4f, 0.35f, 0.2f}, {0.2f, 0.18f, 0.1f}));
  auto* detector = root.AddComponent<game::PushDetector>();
  // Asks for the base class, so whichever collider shape the item body carries is accepted.
  detector->checkCollider = root.GetComponent<Collider2D>();
  detector->parameterBehaviour = NumberParameter(root, "Threshold", 2, 0, 100000);
  // The final true adds the "Bind button" choice, here and on the repeater, timer and activator.
  detector->signalSource = Signal(root, host, Light(root, {0, 0.1f, 0}, {1, 0.8f, 0.3f}), true);
  detector->sound = ClickSound();
}

void BuildRepeater(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(20, 20, {0.3f, 0.28f, 0.38f}, {0.12f, 0.1f, 0.14f}));
  auto* repeater = root.AddComponent<game::RepeaterBehaviour>();
  // The period cannot go below 0.05 in the menu, which bounds how often it can pulse.
  repeater->parameterBehaviour = NumberParameter(root, "Period", 1, 0.05f, 600);
  repeater->signalSource = Signal(root, host, Light(root, {0.2f, 0.2f, 0}, {0.6f, 0.6f, 1}), true);
  GameObject* wheel = Light(root, {0, 0, 0}, {0.8f, 0.8f, 0.9f});
  // Light hands back a lamp that is switched off, but this one serves as the turning wheel and has
  // to be visible from the start.
  wheel->SetActive(true);
  repeater->rotationElement = wheel->transform();
  repeater->storedData = Data(root);
  repeater->storedDataKey = "beep";
  repeater->tickSound = ClickSound();
  // Without this the source would try to play as soon as the item appears.
  root.AddComponent<AudioSource>()->playOnAwake = false;
  ContextEntry(root, "Beep sound", repeater, "TurnBeepSound");
  BindActivation(root, repeater);
}

void BuildTimer(GameObject& root) {
  auto* host = LogicBody(root, PanelSprite(24, 16, {0.32f, 0.3f, 0.28f}, {0.1f, 0.1f, 0.1f}));
  auto* timer = root.AddComponent<game::TimerBehaviour>();
  timer->parameterBehaviour = NumberParameter(root, "Duration", 3, 0.05f, 3600);
  // Passes no indicator to the signal source; the timer gets its lamp directly on the next line.
  timer->signalSource = Signal(root, host, nullptr, true);
  timer->indicatorLight = Light(root, {0.25f, 0.1f, 0}, {1, 0.3f, 0.3f});
  GameObject* bar = GameObject::Create("Progress", root.transform());
  bar->transform()->SetLocalPosition({-0.3f, -0.15f, 0});
  auto* fill = bar->AddComponent<SpriteRenderer>();
  fill->sprite = PanelSprite(19, 2, {0.95f, 0.6f, 0.2f}, {0.95f, 0.6f, 0.2f});
  fill->sortingOrder = 5;
  // Takes the bar as an object, where the interpolator is given the transform of its own.
  timer->sliderObject = bar;
  timer->storedData = Data(root);
  timer->storedDataKey = "beep";
  timer->signalSound = ClickSound();
  root.AddComponent<AudioSource>()->playOnAwake = false;
  ContextEntry(root, "Beep sound", timer, "TurnBeepSound");
  BindActivation(root, timer);
}

// Built straight on the item body instead of LogicBody, so it has no socket host. For that reason
// the signal source at the end gets a null host.
void BuildActivator(GameObject& root) {
  BuildItemBody(root, PanelSprite(20, 12, {0.35f, 0.2f, 0.2f}, {0.9f, 0.3f, 0.3f}), game::MaterialType::Metal, 0.5f);
  auto* activator = root.AddComponent<game::ForwardActivatorBehaviour>();
  activator->lineRenderer = Beam(root, {1, 0.4f, 0.3f, 0.5f});
  activator->rayPoint = Point(root, "Ray", {0.34f, 0, 0});
  activator->parameterBehaviour = NumberParameter(root, "Range", 5, 0.5f, 100);
  activator->indicator = Light(root, {-0.15f, 0.1f, 0}, {1, 0.4f, 0.3f});
  BindActivation(root, activator);
  // Switched by hand, so it offers an on-screen game button; the button's signal goes
  // along the activator's signal cables to what they are wired to.
  Signal(root, nullptr, nullptr, true);
}

struct LogicItem {
  int32_t id;
  const char* name;
  const char* description;
  std::function<void(GameObject&)> build;
  // Five rows of five pixels, '#' lit: the sign on the spawn cell of an item whose face
  // shows its sign only as a label in the world (the cell would show a blank panel).
  const char* glyph = nullptr;
};

// Adjacent literals join into one string of 25 characters, read row by row from the top. A row
// with a missing or extra character would shift the rows after it.
constexpr const char* kGateGlyph = "###.." "#..#." "#...#" "#..#." "###..";
constexpr const char* kCompareGlyph = "#...." ".##.." "...##" ".##.." "#....";
constexpr const char* kPlusGlyph = "..#.." "..#.." "#####" "..#.." "..#..";
constexpr const char* kMinusGlyph = "....." "....." "#####" "....." ".....";
constexpr const char* kTimesGlyph = "#...#" ".#.#." "..#.." ".#.#." "#...#";
constexpr const char* kDivideGlyph = "..#.." "....." "#####" "....." "..#..";
constexpr const char* kRampGlyph = "....#" "...##" "..###" ".####" "#####";

// The item's own picture with `glyph` drawn twice its size in the middle, in the light
// colour of the labels.
std::shared_ptr<Sprite> WithGlyph(const std::shared_ptr<Sprite>& picture, const char* glyph) {
  const Texture2D* texture = picture ? picture->texture().get() : nullptr;
  if (!texture || !texture->isReadable()) return picture;
  int w = texture->width(), h = texture->height();
  // Centres the doubled 10 by 10 sign. On a 24 by 20 panel it starts at column 7 and row 5,
  // covering columns 7 to 16 and rows 5 to 14.
  int left = (w - 10) / 2, bottom = (h - 10) / 2;
  // The painter holds a bare texture pointer, so it may only run while the picture is alive.
  return PaintItemSprite(w, h, [=](int x, int y) -> Color {
    // Texture rows count upwards and glyph rows downwards, hence the 4 minus. On a 24 by 20 panel,
    // pixel (11, 14) gives gx 2 and gy 4 - 4 = 0, index 2, the third character of the top row.
    int gx = (x - left) / 2, gy = 4 - (y - bottom) / 2;
    // The tests on x and y are needed because integer division rounds toward zero: column 6 would
    // give (6 - 7) / 2 = 0 and count as the first column. Together with the limits on gx and gy
    // they keep the index between 0 and 24, and they must stand before the lookup.
    bool lit = x >= left && y >= bottom && gx < 5 && gy >= 0 && glyph[gy * 5 + gx] == '#';
    return lit ? Color{0.92f, 0.92f, 0.86f, 1} : texture->GetPixel(x, y);
  });
}

}  // namespace

// Adding an item takes an id, a builder and a row in this table. Items without a glyph show their
// bare panel as the icon.
void RegisterLogicItems() {
  Templates::Register(kBoolSocket, [](GameObject& root) { BuildSocket(root, kBoolColor); });
  Templates::Register(kNumberSocket, [](GameObject& root) { BuildSocket(root, kNumberColor); });
  using Op = game::MathBlock::OperationType;
  const LogicItem items[] = {
      {kLogicGateId, "Logic Gate", "Combines two on/off inputs; choose the gate in its menu.", BuildGate, kGateGlyph},
      {kComparatorId, "Comparator", "Compares two numbers once both are wired.", BuildComparator, kCompareGlyph},
      {kAdderId, "Adder", "Sends the sum of its two numbers.", [](GameObject& r) { BuildMath(r, Op::Plus, "+"); },
       kPlusGlyph},
      {kSubtractorId, "Subtractor", "Sends the first number minus the second.",
       [](GameObject& r) { BuildMath(r, Op::Minus, "-"); }, kMinusGlyph},
      {kMultiplierId, "Multiplier", "Sends the product of its two numbers.",
       [](GameObject& r) { BuildMath(r, Op::Multiply, "x"); }, kTimesGlyph},
      {kDividerId, "Divider", "Sends the first number divided by the second.",
       [](GameObject& r) { BuildMath(r, Op::Divide, "/"); }, kDivideGlyph},
      {kNumberCellId, "Number Cell", "Holds a number set in its menu or by a cable.", BuildNumberCell},
      {kRandomCellId, "Random Cell", "Activate it to draw a whole number between its inputs.", BuildRandomCell},
      {kInterpolatorId, "Interpolator", "Glides from its From value to its To value while on.", BuildInterpolator,
       kRampGlyph},
      {kAltimeterId, "Altimeter", "Sends its height above the ground.", BuildAltimeter},
      {kAngleModuleId, "Angle Module", "Sends its own angle.", BuildAngleModule},
      {kSpeedometerId, "Speedometer", "Sends its speed.", BuildSpeedometer},
      {kRangeFinderId, "Range Finder", "Activate it to measure the distance along its beam.", BuildRangeFinder},
      {kFireSensorId, "Fire Sensor", "Signals while its beam rests on something burning.",
       [](GameObject& r) { BuildSensor<game::FireSensor>(r, {1, 0.5f, 0.1f}); }},
      {kLivingSensorId, "Living Sensor", "Signals while its beam rests on a living body.",
       [](GameObject& r) { BuildSensor<game::LivingSensor>(r, {0.3f, 1, 0.4f}); }},
      {kMetalSensorId, "Metal Sensor", "Signals while its beam rests on metal.",
       [](GameObject& r) { BuildSensor<game::MetalSensor>(r, {0.4f, 0.7f, 1}); }},
      {kImpactDetectorId, "Impact Detector", "Pulses when struck harder than its threshold.", BuildImpactDetector},
      {kRepeaterId, "Repeater", "While on, pulses once every period.", BuildRepeater},
      {kTimerId, "Timer", "Activate it to pulse once its countdown ends.", BuildTimer},
      {kActivatorId, "Activator", "Activates whatever its beam points at.", BuildActivator},
  };
  for (const LogicItem& item : items) {
    Templates::Register(item.name, item.build);
    // Fetching the template gives a built item, so the icon is the picture its builder chose and
    // need not be painted twice. With no renderer the icon is null, and WithGlyph passes null
    // through.
    GameObject* built = Templates::Get(item.name);
    auto* sprite = built ? built->GetComponent<SpriteRenderer>() : nullptr;
    std::shared_ptr<Sprite> icon = sprite ? sprite->sprite : nullptr;
    if (item.glyph) icon = WithGlyph(icon, item.glyph);
    AddCatalogueItem(item.id, item.name, item.description, icon, game::ItemCategory::Energetic);
  }
}

// Call after RegisterLogicItems, which registers the two names looked up here.
void SetUpLogicSockets(game::GlobalVars& vars) {
  vars.boolSocketPrefab = Templates::Get(kBoolSocket);
  vars.numberSocketPrefab = Templates::Get(kNumberSocket);
}

}  // namespace content
