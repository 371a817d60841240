/*
 * Builds hosts with sockets in a live sandbox, joins them with data cables and checks what the
 * inputs receive, in which order, and when a link is let go. A test usually adds sockets through a
 * host, hooks a listener on an input, draws a cable and then transmits on the output. Values
 * arrive within the transmitting call, so they are compared at once, while destruction, restored
 * links and levelled sockets need stepped frames first. Where the listener is added before or
 * after the cable matters, because connecting already delivers a value.
 */
#include <gtest/gtest.h>

#include "engine/object/Time.h"
#include "tests/game/items/devices/LogicFixture.h"

namespace game {
namespace {

using engine::Ref;

class LogicSocketTest : public testing::LogicFixture {
 protected:
  // A cable counts as gone once its destruction is requested, so a refusal can be checked right
  // after Cable returns, without stepping a frame. The empty Ref is tested first to keep a dead
  // cable from being dereferenced.
  static bool Gone(const Ref<WireBehaviour>& wire) { return !wire || wire->gameObject()->IsDestroyRequested(); }
};

TEST_F(LogicSocketTest, KeysCountInputsAndOutputsApartAndExplicitRepeatsGetASuffix) {
  LogicComponentBase* host = MakeHost();
  // Automatic keys number each direction by itself, so the third socket added becomes OUT1 and not
  // OUT3.
  EXPECT_EQ(host->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input)->portKey, "IN1");
  EXPECT_EQ(host->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input)->portKey, "IN2");
  EXPECT_EQ(host->AddSocket({}, LogicSocketType::Bool, SocketDirection::Output)->portKey, "OUT1");
  // The explicit key clashes with the automatic IN1. The first repeat takes #2 and the next one
  // #3, so a key still names one socket on the host.
  EXPECT_EQ(host->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input, 1, false, "IN1")->portKey, "IN1#2");
  EXPECT_EQ(host->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input, 1, false, "IN1")->portKey, "IN1#3");
  // The sockets stay in the order they were added: two inputs came first, so index 2 is the
  // output. The lookup is case-sensitive, hence the null for "out1".
  EXPECT_EQ(host->GetSocketByPortKey("OUT1"), host->sockets[2].get());
  EXPECT_EQ(host->GetSocketByPortKey("out1"), nullptr);
  LogicSocket* out = host->sockets[2].get();
  EXPECT_FALSE(out->gameObject()->activeSelf()) << "hidden until the data-cable view";
  EXPECT_EQ(testing::LogicFixture::AsNumber(out->CurrentValue), 0) << "an output starts at its default";
  EXPECT_EQ(out->transform()->localPosition().z, LogicComponentBase::kSocketDepth);
}

TEST_F(LogicSocketTest, ACableDeliversTheOutputsValueAndRedrawingItFirstDeliversTheDefault) {
  LogicSocket* out = MakeHost({-2, 2})->AddSocket({}, LogicSocketType::Number, SocketDirection::Output);
  LogicSocket* in = MakeHost({2, 2})->AddSocket({}, LogicSocketType::Number, SocketDirection::Input);
  std::vector<float> seen;
  // Listening starts before the cable exists, so the value delivered by connecting is recorded
  // too.
  Record(in, seen);
  Ref<WireBehaviour> first = Cable(out, in);
  EXPECT_EQ(seen, (std::vector<float>{0})) << "a never-used output delivers its default";
  out->TransmitValue(std::make_shared<NumberValue>(7.0f));
  EXPECT_EQ(in->ConnectedOutput.get(), out);
  EXPECT_EQ(in->inputWire, first);

  // A second cable into a taken input replaces the first. The trace is 0 on connecting, 7 from the
  // transmit, 0 as the old link lets go, then 7 again because the output still holds its last
  // value.
  Ref<WireBehaviour> second = Cable(out, in);
  EXPECT_EQ(seen, (std::vector<float>{0, 7, 0, 7})) << "the old link lets go first";
  EXPECT_TRUE(Gone(first));
  EXPECT_FALSE(Gone(second));
  // The replaced link has also left the output's list; otherwise the input would be served twice
  // on each transmit.
  EXPECT_EQ(out->ConnectedInputs.size(), 1u);
}

TEST_F(LogicSocketTest, InvalidCablesAreRefusedAndRemoved) {
  LogicComponentBase* a = MakeHost({-2, 2});
  LogicComponentBase* b = MakeHost({2, 2});
  LogicSocket* boolOut = a->AddSocket({}, LogicSocketType::Bool, SocketDirection::Output);
  LogicSocket* boolIn = b->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input);
  LogicSocket* numberIn = b->AddSocket({}, LogicSocketType::Number, SocketDirection::Input);
  // The valid pair comes last, so the refusals run against sockets that are not linked yet, and
  // the checks after the loop see the one link that was accepted.
  struct Case {
    LogicSocket* from;
    LogicSocket* to;
    std::string message;
  } cases[] = {
      {boolIn, boolOut, "Only 'Output' can connect to 'Input'."},
      {boolOut, numberIn, "Socket type Bool is incompatible with Number."},
      {boolOut, nullptr, "Cannot connect: missing socket."},
      {boolOut, boolOut, "Cannot connect: same socket."},
      {boolOut, boolIn, ""},
  };
  for (const Case& c : cases) {
    // An empty message means the pair may link. The same string therefore predicts both the answer
    // of Refusal and whether the drawn cable survives.
    EXPECT_EQ(DataWire::Refusal(c.from, c.to), c.message);
    Ref<WireBehaviour> wire = Cable(c.from, c.to);
    EXPECT_EQ(Gone(wire), !c.message.empty()) << c.message;
  }
  EXPECT_EQ(boolIn->ConnectedOutput.get(), boolOut);
  EXPECT_FALSE(numberIn->ConnectedOutput);
}

TEST_F(LogicSocketTest, RemovingACableOrTheSourceDeliversTheDefaultAndRemovesEveryCable) {
  LogicComponentBase* source = MakeHost({-2, 2});
  LogicSocket* out = source->AddSocket({}, LogicSocketType::Bool, SocketDirection::Output);
  std::vector<LogicSocket*> inputs;
  std::vector<Ref<WireBehaviour>> wires;
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    inputs.push_back(MakeHost({2.0f * i, 4})->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input));
    wires.push_back(Cable(out, inputs.back()));
    // Recording starts after the cable is drawn, so the default sent on connecting is left out and
    // the list begins with the transmitted ones.
    Record(inputs.back(), seen);
  }
  out->TransmitValue(std::make_shared<BoolValue>(true));
  EXPECT_EQ(seen, (std::vector<float>{1, 1, 1}));

  // The destroyed cable is processed during the next frame. Just its own input appends a 0; the
  // other two stay linked and silent.
  engine::Object::Destroy(wires[0]->gameObject());
  StepFrames(1);
  EXPECT_EQ(seen, (std::vector<float>{1, 1, 1, 0})) << "the cable's input falls back to false";
  EXPECT_FALSE(inputs[0]->ConnectedOutput);
  EXPECT_EQ(out->ConnectedInputs.size(), 2u);

  // The first input is already free, so two more zeros are added, not three. The Refs must now be
  // empty, which is stricter than Gone: the cables are really destroyed, not just marked.
  engine::Object::Destroy(source->gameObject());
  StepFrames(2);
  EXPECT_EQ(seen, (std::vector<float>{1, 1, 1, 0, 0, 0}));
  for (auto& wire : wires) EXPECT_FALSE(wire);
  for (LogicSocket* input : inputs) EXPECT_FALSE(input->ConnectedOutput);
}

TEST_F(LogicSocketTest, OneOutputServesItsInputsInConnectionOrderEachChainFirst) {
  LogicSocket* out = MakeHost({-3, 2})->AddSocket({}, LogicSocketType::Number, SocketDirection::Output);
  std::vector<std::string> order;
  for (const char* name : {"A", "B"}) {
    LogicComponentBase* block = MakeHost({0, 2}, name);
    LogicSocket* in = block->AddSocket({}, LogicSocketType::Number, SocketDirection::Input);
    LogicSocket* next = block->AddSocket({}, LogicSocketType::Number, SocketDirection::Output);
    LogicSocket* end = MakeHost({3, 2})->AddSocket({}, LogicSocketType::Number, SocketDirection::Input);
    Cable(out, in);
    Cable(next, end);
    std::string tag = name;
    // The tag and the next socket are captured by value because they are locals of this loop pass,
    // while the listener runs after the loop. The order list outlives the transmit and is captured
    // by reference.
    in->OnValueChanged.Add([&order, tag, next](const LogicValuePtr& v) {
      order.push_back(tag);
      next->TransmitValue(v);
    });
    end->OnValueChanged.Add([&order, tag](const LogicValuePtr&) { order.push_back(tag + "'"); });
  }
  // Drops anything logged while wiring, so the list holds the result of a single transmit.
  order.clear();
  // A's listener transmits before it returns, so the end of A's chain is reached before the output
  // turns to B. Serving all direct inputs first would give A, B, A', B'.
  out->TransmitValue(std::make_shared<NumberValue>(1.0f));
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A'", "B", "B'"}));
}

TEST_F(LogicSocketTest, ALoopOfBlocksSendsOnceAFrameInsteadOfForEver) {
  LogicComponentBase* block = MakeHost();
  LogicSocket* in = block->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input);
  LogicSocket* out = block->AddSocket({}, LogicSocketType::Bool, SocketDirection::Output);
  int received = 0;
  // An inverter wired onto itself.
  in->OnValueChanged.Add([&](const LogicValuePtr& v) {
    ++received;
    out->TransmitValue(std::make_shared<BoolValue>(testing::LogicFixture::AsNumber(v) == 0));
  });
  // Connecting delivers a value, the inverter answers with its opposite, and that comes straight
  // back to the same input. Without a limit per frame this call would recurse without end.
  Cable(out, in);
  EXPECT_LE(received, 3);
  int before = received;
  StepFrames(3);
  // The bounds are loose on purpose: three frames must bring at least two further steps, and no
  // more than two per frame.
  EXPECT_GE(received - before, 2) << "the loop goes on, a step per frame";
  EXPECT_LE(received - before, 6);
}

TEST_F(LogicSocketTest, ARestoredLinkFindsItsSocketsByKeyOrIsRemovedAsMissing) {
  LogicComponentBase* a = MakeHost({-2, 2});
  LogicComponentBase* b = MakeHost({2, 2});
  LogicSocket* out = a->AddSocket({}, LogicSocketType::Number, SocketDirection::Output);
  LogicSocket* in = b->AddSocket({}, LogicSocketType::Number, SocketDirection::Input);
  // Sent while no cable exists. The output keeps the 4, and the restored link hands it to the
  // input at the end.
  out->TransmitValue(std::make_shared<NumberValue>(4.0f));
  // As the restorer does it: the link waits for its sockets, then the cable connects.
  auto restore = [&](const char* outKey) {
    auto* go = engine::GameObject::Create("Restored Cable");
    go->AddComponent<engine::LineRenderer>()->SetPositionCount(2);
    auto* wire = go->AddComponent<WireBehaviour>();
    wire->wireType = WireType::StraightUnfixed;
    wire->wireFunction = WireFunction::DataWire;
    auto* link = go->AddComponent<DataWire>();
    link->wireBehaviour = wire;
    wire->dataWire = link;
    // Marks the link as waiting for its sockets, which are both still unset when Connect runs
    // below. An ordinary cable in that state is refused for a missing socket.
    link->creatingBySave = true;
    sceneRoot->GetComponent<SocketStabilizerManager>()->StartCoroutine(
        link->DelayedConnection(a->physicalBehaviour.get(), b->physicalBehaviour.get(), outKey, "IN1"));
    wire->firstPoint = Marker(out);
    wire->secondPoint = Marker(in);
    wire->Connect();
    return Ref<WireBehaviour>(wire);
  };
  // The host has a single output, keyed OUT1, so OUT9 is never found and the waiting cable is
  // removed. The input stays free for the second attempt.
  Ref<WireBehaviour> missing = restore("OUT9");
  StepFrames(2);
  EXPECT_TRUE(Gone(missing));
  EXPECT_FALSE(in->ConnectedOutput);

  Ref<WireBehaviour> found = restore("OUT1");
  EXPECT_FALSE(in->ConnectedOutput) << "nothing links while the sockets are awaited";
  StepFrames(2);
  EXPECT_FALSE(Gone(found));
  EXPECT_EQ(in->ConnectedOutput.get(), out);
  EXPECT_EQ(testing::LogicFixture::AsNumber(in->CurrentValue), 4);
}

TEST_F(LogicSocketTest, SocketsShowWithTheDataCableViewAndStayLevelOnATurnedHost) {
  LogicComponentBase* host = MakeHost();
  LogicSocket* before = host->AddSocket({0.3f, 0, 0}, LogicSocketType::Bool, SocketDirection::Output);
  SocketStabilizerManager::SetSocketsVisible(true);
  EXPECT_TRUE(before->gameObject()->activeSelf());
  SocketStabilizerManager::SetSocketsVisible(false);
  EXPECT_FALSE(before->gameObject()->activeSelf());

  // The socket's world angle must return to 0 although its parent is turned by 60 degrees, so the
  // levelling has to counter the host's rotation. It happens during a frame, not on the turn
  // itself.
  host->transform()->SetEulerAngles({0, 0, 60});
  StepFrames(1);
  EXPECT_NEAR(before->transform()->eulerAngles().z, 0, 1e-3);
  engine::Object::Destroy(before->gameObject());
  StepFrames(1);
  for (auto& socket : SocketStabilizerManager::activeSockets()) EXPECT_TRUE(socket) << "a removed socket leaves";
}

}  // namespace
}  // namespace game
