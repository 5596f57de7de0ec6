// Steps called by name: on one component or on every component of an object,
// with no argument or one 32-bit integer. A name nobody offers, or the wrong
// arity, is a content fault: one line naming the object, the component and
// the message, and no call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Writes "<class> <step>" to a journal that outlives it.
class Receiver : public Component {
  HANGAR_CLASS(Receiver)

 public:
  // Must be set before any step runs, since Note writes through it unchecked.
  std::vector<std::string>* journal = nullptr;
  void Ping() { Note("Ping"); }
  void Take(int32_t value) { Note("Take " + std::to_string(value)); }

 protected:
  // The name comes from the object's own class info, so a step inherited by LoudReceiver is noted
  // as "LoudReceiver Ping" and shows who received it.
  void Note(const std::string& call) { journal->push_back(std::string(info().name) + " " + call); }
};
HANGAR_CLASS_INFO(Receiver, .steps = {HANGAR_STEP(Receiver, Ping), HANGAR_STEP(Receiver, Take)}, .fields = {},
                  .uses = {});

// Inherits Receiver's steps and adds one of its own.
class LoudReceiver : public Receiver {
  HANGAR_CLASS(LoudReceiver)

 public:
  void Shout() { Note("Shout"); }
};
// Only the new step is listed. Ping and Take are reached through the base entry, and without it
// they could not be called by name on this class.
HANGAR_CLASS_INFO(LoudReceiver, .steps = {HANGAR_STEP(LoudReceiver, Shout)}, .fields = {}, .uses = {},
                  .base = &Receiver::Info);

// Offers no steps at all.
class Bystander : public Component {
  HANGAR_CLASS(Bystander)
};
HANGAR_CLASS_INFO(Bystander);

// The door carries a component with steps and one without, so each message sent to it also passes
// a component that cannot take it.
class MessagesTest : public ::testing::Test {
 protected:
  // Members are set up in the order they are declared below, whatever the order written here. The
  // world must come before the door, and the door before its two components.
  MessagesTest()
      : door(world.CreateObject("door")), receiver(door.Add<Receiver>()), bystander(door.Add<Bystander>()) {
    receiver.journal = &calls;
  }

  // Declared before the world and so destroyed after it, which keeps the journal alive as long as
  // the components that point to it.
  std::vector<std::string> calls;
  World world;
  Object& door;
  Receiver& receiver;
  Bystander& bystander;
};

TEST_F(MessagesTest, StepsAreCalledByNameWithAndWithoutAnArgument) {
  EXPECT_TRUE(world.Send(door, "Ping"));
  EXPECT_TRUE(world.Send(door, "Take", 7));
  // The smallest 32-bit value is written as a difference because 2147483648 does not fit an int.
  // It shows that the argument arrives whole, sign included.
  EXPECT_TRUE(world.Call(receiver, "Take", -2147483647 - 1));
  EXPECT_TRUE(world.Call(receiver, "Ping"));
  EXPECT_THAT(calls, ElementsAre("Receiver Ping", "Receiver Take 7", "Receiver Take -2147483648", "Receiver Ping"));
  EXPECT_THAT(world.faults(), IsEmpty());
}

TEST_F(MessagesTest, SendReachesEveryComponentThatOffersTheStepIncludingInheritedOnes) {
  // The new component needs its own link to the journal, since the fixture has set only the first
  // receiver's.
  door.Add<LoudReceiver>().journal = &calls;
  world.Send(door, "Ping");
  // Only one of the three components offers Shout. That is enough for a delivery without a fault,
  // so components that lack a step are passed over quietly.
  world.Send(door, "Shout");
  EXPECT_THAT(calls, ElementsAre("Receiver Ping", "LoudReceiver Ping", "LoudReceiver Shout"));
  EXPECT_THAT(world.faults(), IsEmpty());
}

struct FaultCase {
  std::string_view label;
  bool toComponent;                 // Call on the receiver, or Send to its object
  std::string_view step;
  std::optional<int32_t> argument;
};

// GoogleTest finds this by argument type and prints the label in place of the raw bytes of the
// case.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class MessageFaults : public MessagesTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MessageFaults, LogOneLineNamingObjectComponentAndMessageAndCallNothing) {
  const FaultCase& c = GetParam();
  std::vector<std::string> sunk;
  // Only fault events are kept, so that the sink's copy can be compared with the world's own list.
  world.SetEventSink([&](double, EventKind kind, const std::string& text) {
    if (kind == EventKind::Fault) sunk.push_back(text);
  });

  const bool delivered = c.toComponent ? world.Call(receiver, c.step, c.argument)
                                       : world.Send(door, c.step, c.argument);
  EXPECT_FALSE(delivered);
  EXPECT_THAT(calls, IsEmpty());
  // One line is expected even for Send, although the door has two components that both fail to
  // take the message. It also makes front() below valid.
  ASSERT_EQ(world.faults().size(), 1u);
  const std::string& line = world.faults().front();
  EXPECT_THAT(line, HasSubstr("\"door\""));
  EXPECT_THAT(line, HasSubstr("Receiver"));
  EXPECT_THAT(line, HasSubstr("\"" + std::string(c.step) + "\""));
  EXPECT_THAT(sunk, ElementsAre(line));
}

// "ping" counts as unknown because names are compared with their case. The labels become part of
// the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFaults,
    ::testing::Values(FaultCase{"SendUnknown", false, "Open", std::nullopt},
                      FaultCase{"SendWrongCase", false, "ping", std::nullopt},
                      FaultCase{"SendArgumentToNullary", false, "Ping", 3},
                      FaultCase{"SendNoArgumentToUnary", false, "Take", std::nullopt},
                      FaultCase{"CallUnknown", true, "Open", std::nullopt},
                      FaultCase{"CallArgumentToNullary", true, "Ping", 3},
                      FaultCase{"CallNoArgumentToUnary", true, "Take", std::nullopt}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- through frames

// Calls a step of another object's components from its own update, once.
class Caller : public Component {
  HANGAR_CLASS(Caller)

 public:
  Object* target = nullptr;
  // Optional: when left null, the caller only sends. The target must be set in either case.
  Component* removeFirst = nullptr;
  void Update() override {
    // Limits the work to the first frame, so that further frames would not remove or send again.
    if (world().frameCount() != 1) return;
    // Removal comes before the message in the same update, which is the order the test is about.
    if (removeFirst) target->RemoveComponent(*removeFirst);
    world().Send(*target, "Ping");
  }
};
HANGAR_CLASS_INFO(Caller);

TEST_F(MessagesTest, RemovedComponentStillReceivesStepsUntilTheEndOfTheFrame) {
  Caller& caller = world.CreateObject("caller").Add<Caller>();
  caller.target = &door;
  caller.removeFirst = &receiver;

  world.Frame(1.0 / 60);
  EXPECT_THAT(calls, ElementsAre("Receiver Ping"));
  // Once the frame has ended the component is gone. The Ping sent next finds only the bystander
  // and becomes a fault.
  EXPECT_EQ(door.Get<Receiver>(), nullptr);

  world.Send(door, "Ping");
  ASSERT_EQ(world.faults().size(), 1u);
  EXPECT_THAT(world.faults().front(), HasSubstr("\"Ping\""));
}

TEST_F(MessagesTest, DelayedCallOfAnUnknownStepIsAFaultWhenItFallsDue) {
  world.After(0.1, receiver, "Open");
  world.After(0.1, receiver, "Take", 5);
  // Nothing is checked when the call is scheduled, so an unknown name stays unnoticed until its
  // time comes.
  EXPECT_THAT(world.faults(), IsEmpty());
  // Ten frames of 1/60 s make about 0.167 s, enough to pass the 0.1 s delay. Both calls fall due
  // together, and the faulty one does not keep the other from arriving.
  for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
  EXPECT_THAT(calls, ElementsAre("Receiver Take 5"));
  ASSERT_EQ(world.faults().size(), 1u);
  EXPECT_THAT(world.faults().front(), HasSubstr("\"Open\""));
}

}  // namespace
}  // namespace hangar
