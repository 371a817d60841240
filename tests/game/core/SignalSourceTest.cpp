/*
 * Tests how a signal source sends toggles and pulses to its logic socket, its indicator and the
 * objects its cables reach. The fixture builds each scene by hand: a switch is instantiated from a
 * template, targets count activations through Hits, and Listen records what leaves the output
 * socket. A false argument to TurnSignal toggles the source and stays, while true gives a pulse
 * that ends by itself in a later second pass. Most tests therefore alternate signals with time
 * steps, since both the cooldown and the end of a pulse depend on elapsed time.
 */
#include <gtest/gtest.h>

#include "tests/game/support/SandboxFixture.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/core/Interactable.h"
#include "game/core/SignalAPI.h"
#include "game/core/SignalSource.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"
#include "game/tools/SignalCableBehaviour.h"
#include "game/tools/WireBehaviour.h"

using namespace engine;

namespace game {
namespace {

// Stands in for what a target's template binds to its activation.
class Hits : public Behaviour {
 public:
  // Reflect registers the method under the string "Hit", and MakeTarget binds onInteract by that
  // same string, so the two must stay equal. Each activation appends one time stamp; HitCount
  // reads only how many there are.
  static constexpr const char* kTypeName = "SignalSourceTest.Hits";
  std::vector<double> at;
  static void Reflect(ComponentType& t) { t.Op("Hit", &Hits::Hit); }
  void Hit() { at.push_back(Time::timeAsDouble()); }
};

class SignalSourceTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first because the socket prefab is then stored on the fixture's
    // globalVars. The prefab has to be in place before a test calls MakeSource, as the source's
    // output socket is expected to exist right after instantiation.
    SandboxFixture::SetUp();
    GameObject* socket = Templates::CreateRoot("Bool Socket");
    socket->AddComponent<LogicSocket>();
    globalVars->boolSocketPrefab = socket;
  }

  // A switch: a physical object with a source, its socket host and an indicator.
  SignalSource* MakeSource(bool withSocket = true, bool withIndicator = true) {
    // The switch is assembled as a template and wired completely before Instantiate, so the
    // returned copy starts with its body, socket host and indicator already assigned. The counter
    // gives every switch its own name, "Switch 1", "Switch 2" and so on.
    GameObject* root = Templates::CreateRoot("Switch " + std::to_string(++made_));
    root->AddComponent<Rigidbody2D>();
    auto* physical = root->AddComponent<PhysicalBehaviour>();
    auto* source = root->AddComponent<SignalSource>();
    source->physicalBehaviour = physical;
    if (withSocket) {
      auto* host = root->AddComponent<LogicComponentBase>();
      host->physicalBehaviour = physical;
      source->logicComponent = host;
    }
    if (withIndicator) {
      GameObject* light = GameObject::Create("Indicator", root->transform());
      // The indicator starts inactive, so finding it active later proves that a signal lit it.
      light->SetActive(false);
      source->indicator = light;
    }
    return Instantiate(root)->GetComponent<SignalSource>();
  }

  // Targets are metal props that carry both Interactable and Hits on one object, which HitCount
  // relies on. With canBeToggle set, a target can be put into repeat mode by a pulse instead of
  // being activated once.
  Interactable* MakeTarget(const std::string& name, bool canBeToggle = false) {
    PhysicalBehaviour* target = SpawnProp({0, 2}, MaterialType::Metal, {1, 1}, name);
    auto* hits = target->gameObject()->AddComponent<Hits>();
    auto* item = target->gameObject()->AddComponent<Interactable>();
    item->canBeToggle = canBeToggle;
    item->onInteract.AddPersistent(hits, "Hit");
    return item;
  }

  SignalCableBehaviour* Cable(SignalSource* from, GameObject* to) {
    auto* go = GameObject::Create("Signal cable");
    auto* wire = go->AddComponent<WireBehaviour>();
    // The wire is put together without any player tool: the function must be Signal, the first end
    // is the source's body and the second end is the target's. The target needs a
    // PhysicalBehaviour, but not an Interactable, which lets a test hang a cable on a plain crate.
    wire->wireFunction = WireFunction::Signal;
    wire->firstConnectionBehaviour = from->physicalBehaviour;
    wire->secondConnectionBehaviour = to->GetComponent<PhysicalBehaviour>();
    auto* line = go->AddComponent<LineRenderer>();
    // The line gets a material here because tests later read the "_IsWorking" value from it.
    line->SetSharedMaterial(LineRenderer::defaultMaterial());
    auto* light = go->AddComponent<SignalCableBehaviour>();
    light->lineRenderer = line;
    wire->signalCableBehaviour = light;
    // The wire is entered only in the source body's list; the target's own list is left untouched.
    from->physicalBehaviour->connectedWires.push_back(wire);
    return light;
  }

  // An input fed by the source's output; it records every value it receives.
  std::vector<bool>& Listen(SignalSource* source) {
    // The source must have been made with a socket, since output() is dereferenced here; a source
    // made with withSocket false returns null from it.
    auto* go = GameObject::Create("Receiver");
    auto* input = go->AddComponent<LogicSocket>();
    input->Setup(LogicSocketType::Bool, SocketDirection::Input, nullptr, false, "IN1");
    source->output()->ConnectTo(input, nullptr);
    EXPECT_EQ(input->ConnectedOutput.get(), source->output());
    // The listener keeps the record alive: the input still hears its default when the
    // scene is torn down after the fixture.
    auto received = std::make_shared<std::vector<bool>>();
    // Casting to a reference makes a value of any type other than Bool throw std::bad_cast instead
    // of being recorded wrongly.
    input->OnValueChanged.Add([received](const LogicValuePtr& v) {
      received->push_back(dynamic_cast<const BoolValue&>(*v).State);
    });
    // The fixture holds a second share, so the returned reference stays valid for the whole test.
    // Growing received_ moves only the pointers, never the vectors they point to.
    received_.push_back(received);
    return *received;
  }

  static size_t HitCount(Interactable* item) { return item->GetComponent<Hits>()->at.size(); }

  std::vector<std::shared_ptr<std::vector<bool>>> received_;
  int made_ = 0;
};

TEST_F(SignalSourceTest, ToggleDrivesSocketIndicatorAndTargetsAndDropsSignalsInsideTheCooldown) {
  SignalSource* source = MakeSource();
  Interactable* lamp = MakeTarget("Lamp");
  SignalCableBehaviour* light = Cable(source, lamp->gameObject());
  auto& values = Listen(source);
  ASSERT_EQ(source->output()->portKey, "OUT1");

  // One toggle has to reach everything at once: state, indicator, socket, target and cable are all
  // checked before any time passes.
  source->TurnSignal(false);
  EXPECT_TRUE(source->isActivated);
  EXPECT_TRUE(source->indicator->activeSelf());
  EXPECT_EQ(values, std::vector<bool>{true});
  EXPECT_EQ(HitCount(lamp), 1u);
  EXPECT_TRUE(lamp->isActivatedByWire);
  EXPECT_TRUE(light->isActivated);
  EXPECT_EQ(light->lineRenderer->material()->GetFloat("_IsWorking"), 1.0f);

  // At 0.02 s the next toggle is still refused and leaves no trace in any of the outputs. After
  // 0.05 s more, 0.07 s from the first toggle, it is accepted, so a changed cooldown must stay
  // between these two moments.
  StepSeconds(0.02);
  source->TurnSignal(false);
  EXPECT_TRUE(source->isActivated) << "dropped within the cooldown";
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(HitCount(lamp), 1u);
  EXPECT_TRUE(light->isActivated);

  StepSeconds(0.05);
  source->TurnSignal(false);
  EXPECT_FALSE(source->isActivated);
  EXPECT_FALSE(source->indicator->activeSelf());
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  // Switching off activates the target as well, so two accepted toggles make two hits.
  EXPECT_EQ(HitCount(lamp), 2u);
  EXPECT_FALSE(lamp->isActivatedByWire);
  EXPECT_EQ(light->lineRenderer->material()->GetFloat("_IsWorking"), 0.0f);
}

TEST_F(SignalSourceTest, SetPowerGivesAToggleOnlyForANewLevel) {
  struct Case {
    bool firstOn;        // a toggle just given, so the cooldown runs
    bool value;
    bool breakCooldown;
    bool expected;
  };
  const Case cases[] = {
      {true, true, true, true},     // the level already held: nothing
      {true, false, false, true},   // a new level in the cooldown: dropped
      {true, false, true, false},   // a new level breaking the cooldown: given at once
      {false, true, false, true},   // no cooldown running: given
  };
  for (const Case& c : cases) {
    SignalSource* source = MakeSource();
    auto& values = Listen(source);
    if (c.firstOn) source->TurnSignal(false);
    // The first toggle already put one value into the record, so only growth from here on belongs
    // to SetPower. In the third row the level goes from true to false, which adds one value; in
    // the second it stays true, which adds none.
    size_t before = values.size();
    source->SetPower(c.value, c.breakCooldown);
    EXPECT_EQ(source->isActivated, c.expected) << c.firstOn << c.value << c.breakCooldown;
    EXPECT_EQ(values.size() - before, c.expected != c.firstOn ? 1u : 0u);
  }
}

TEST_F(SignalSourceTest, PulseReachesEachTargetTwiceAndEndsWhereItBegan) {
  SignalSource* source = MakeSource();
  Interactable* lamp = MakeTarget("Lamp");
  Interactable* siren = MakeTarget("Siren", true);
  // A repeat interval of 0.03 s is short enough for the siren to fire several times before the
  // pulse ends. The later check asks for at least 3 hits, not an exact number, because the count
  // depends on how frames fall.
  siren->toggleCooldown = 0.03f;
  GameObject* crate = SpawnProp({3, 2}, MaterialType::Wood, {1, 1}, "Crate")->gameObject();
  SignalCableBehaviour* first = Cable(source, lamp->gameObject());
  // The second cable to the same lamp shows that cables are lit one by one while their shared
  // target is activated once.
  SignalCableBehaviour* second = Cable(source, lamp->gameObject());
  SignalCableBehaviour* toSiren = Cable(source, siren->gameObject());
  SignalCableBehaviour* toCrate = Cable(source, crate);
  auto& values = Listen(source);

  source->TurnSignal(true);
  EXPECT_FALSE(source->isActivated) << "a pulse keeps the toggle state";
  EXPECT_EQ(values, std::vector<bool>{true});
  EXPECT_TRUE(source->indicator->activeSelf());
  EXPECT_EQ(HitCount(lamp), 1u) << "two cables, one activation per pass";
  EXPECT_TRUE(first->isActivated && second->isActivated && toSiren->isActivated);
  EXPECT_TRUE(siren->isToggle());
  EXPECT_FALSE(toCrate->isActivated) << "no activation point at its end";

  // This step is long enough for the second pass, which sends false, darkens the cables and takes
  // the siren out of repeat mode.
  StepSeconds(0.15);
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  EXPECT_FALSE(source->indicator->activeSelf());
  EXPECT_EQ(HitCount(lamp), 1u) << "the second pass leaves plain targets alone";
  EXPECT_FALSE(first->isActivated || second->isActivated || toSiren->isActivated);
  EXPECT_FALSE(siren->isToggle()) << "repeat mode on, then off again";
  EXPECT_GE(HitCount(siren), 3u);
  EXPECT_FALSE(lamp->isActivatedByWire);
  EXPECT_FALSE(siren->isActivatedByWire);
  EXPECT_FALSE(toCrate->isActivated);
}

TEST_F(SignalSourceTest, PausedPulseEndsOnTheSocketInRealTimeWhileTheCablePassWaits) {
  SignalSource* source = MakeSource();
  Interactable* lamp = MakeTarget("Lamp");
  SignalCableBehaviour* light = Cable(source, lamp->gameObject());
  auto& values = Listen(source);
  // With a time scale of 0, StepSeconds still advances real time but not game time. That separates
  // the two ends of a pulse: the socket falls back to false while the cable and the lamp hold
  // until the scale is 1 again.
  Time::SetTimeScale(0);
  source->TurnSignal(true);
  StepSeconds(0.3);
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  EXPECT_TRUE(light->isActivated) << "the second pass waits for game time";
  EXPECT_TRUE(lamp->isActivatedByWire);
  Time::SetTimeScale(1);
  StepSeconds(0.15);
  EXPECT_FALSE(light->isActivated);
  EXPECT_FALSE(lamp->isActivatedByWire);
}

TEST_F(SignalSourceTest, BarePulseOnlyStartsTheCooldown) {
  // With no socket, indicator or cable there is nothing to drive, and the pulse must still run and
  // end without them.
  SignalSource* source = MakeSource(false, false);
  source->TurnSignal(true);
  EXPECT_TRUE(source->isCooldown());
  EXPECT_EQ(source->output(), nullptr);
  StepSeconds(0.1);
  EXPECT_FALSE(source->isCooldown());
  EXPECT_FALSE(source->isActivated);
}

TEST_F(SignalSourceTest, ACopyKeepsItsOwnCopiedSocket) {
  SignalSource* source = MakeSource();
  // The source being copied already owns an output socket. The copy must refer to the socket
  // cloned with it, parented to itself, and must not add another: a second one would make the
  // host's list 2 long.
  auto* copy = Instantiate(source->gameObject())->GetComponent<SignalSource>();
  ASSERT_NE(copy->output(), nullptr);
  EXPECT_NE(copy->output(), source->output());
  EXPECT_EQ(copy->output()->transform()->parent(), copy->transform());
  EXPECT_EQ(copy->logicComponent->sockets.size(), 1u);
}

TEST_F(SignalSourceTest, DirectSignalActivatesOnceOrSwitchesRepeatMode) {
  Interactable* lamp = MakeTarget("Lamp");
  Interactable* siren = MakeTarget("Siren", true);
  // No source or cable is involved here; the flag alone decides. For a plain target, true only
  // marks it as powered, and false activates it once and clears the mark.
  SignalAPI::CreateDirectlySignal(lamp, true);
  EXPECT_EQ(HitCount(lamp), 0u) << "a repeated pass does not activate a plain target";
  EXPECT_TRUE(lamp->isActivatedByWire);
  SignalAPI::CreateDirectlySignal(lamp, false);
  EXPECT_EQ(HitCount(lamp), 1u);
  EXPECT_FALSE(lamp->isActivatedByWire);
  // A target that can repeat reacts to true by entering repeat mode, with its first activation at
  // once.
  SignalAPI::CreateDirectlySignal(siren, true);
  EXPECT_TRUE(siren->isToggle());
  EXPECT_EQ(HitCount(siren), 1u);
}

}  // namespace
}  // namespace game
