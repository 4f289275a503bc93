/*
 * Tests calling a component's operations by name: which objects a call reaches and in what order,
 * how an argument is matched to a parameter, and what is logged when nothing answers. Receiver
 * registers its operations in Reflect, and each of them writes a line to the shared journal. A
 * typical test builds a small tree with Make, sends a message and compares the journal with the
 * expected lines, while the error tests watch the log instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "support/CaseName.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

// Operations of every argument shape, overloads included.
class Receiver : public Component {
public:
    static constexpr std::string_view kTypeName = "CallReceiver";
    // Messages are looked up under the names given here. Giving a name twice registers overloads,
    // to be told apart by the argument; Overload picks the member function, since &Receiver::Pause
    // alone would be ambiguous.
    static void Reflect(TypeBuilder<Receiver>& t) {
        t.Operation("Hit", &Receiver::Hit)
            .Operation("AddScore", &Receiver::AddScore)
            .Operation("SetSpeed", &Receiver::SetSpeed)
            .Operation("SetLabel", &Receiver::SetLabel)
            .Operation("Pause", Overload<>(&Receiver::Pause))
            .Operation("Pause", Overload<bool>(&Receiver::Pause))
            .Operation("Set", Overload<float>(&Receiver::Set))
            .Operation("Set", Overload<int>(&Receiver::Set));
    }

    void Hit() { Note("Hit"); }
    void AddScore(int points) { Note(Numbered("AddScore(", points) + ")"); }
    void SetSpeed(float speed) {
        this->speed = speed;
        Note("SetSpeed");
    }
    void SetLabel(const std::string& text) { Note("SetLabel(" + text + ")"); }
    void Pause() { Note("Pause()"); }
    void Pause(bool on) { Note(on ? "Pause(true)" : "Pause(false)"); }
    void Set(float) { Note("Set(float)"); }
    void Set(int) { Note("Set(int)"); }

    // Lines read like A.AddScore(3), with the receiving object first, so the journal shows who was
    // reached and in which order.
    void Note(const std::string& what) { Journal().push_back(object().name() + "." + what); }

    // Holds what SetSpeed last received, because its journal line leaves the number out.
    float speed = 0.0f;
};

class CallsByNameTest : public CoreTest {
protected:
    // Adds one Receiver to the new object. Tests that need an object without one call CreateObject
    // directly.
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& object = scene().CreateObject(name, parent);
        object.AddComponent<Receiver>();
        return object;
    }
};

TEST_F(CallsByNameTest, SendMessageReachesEveryComponentOfTheObjectOnly) {
    SceneObject& parent = Make("Parent");
    SceneObject& object = Make("A", &parent);
    object.AddComponent<Probe>();
    // This second Receiver is disabled and still gets the message, hence two lines for A below.
    // The Probe adds none, and neither parent nor child is reached.
    object.AddComponent<Receiver>()->SetEnabled(false);
    Make("Child", &object);
    // Drops whatever building the tree has recorded, so the comparison sees the send alone.
    Journal().clear();

    object.SendMessage("Hit");
    EXPECT_EQ(Journal(), (Lines{"A.Hit", "A.Hit"}));
}

TEST_F(CallsByNameTest, InactiveObjectsAreSkipped) {
    SceneObject& root = Make("Root");
    SceneObject& hidden = Make("Hidden", &root);
    Make("Below", &hidden);
    hidden.SetActive(false);

    // The qualified name is needed because the component above hides the platform's own Receiver
    // type. NotRequired fits here, as nothing answers on an inactive object.
    hidden.SendMessage("Hit", {}, platform::Receiver::NotRequired);
    // Hidden is inactive and takes Below with it, so the whole branch stays silent.
    root.BroadcastMessage("Hit");
    EXPECT_EQ(Journal(), (Lines{"Root.Hit"}));
}

TEST_F(CallsByNameTest, SendMessageUpwardsGoesFromTheObjectThroughEachAncestor) {
    SceneObject& table = Make("Table");
    // Group has no Receiver; the call has to pass it by and go on to Table instead of stopping
    // there.
    SceneObject& group = scene().CreateObject("Group", &table);
    SceneObject& bumper = Make("Bumper", &group);
    Make("Sibling", &group);
    Make("Child", &bumper);

    bumper.SendMessageUpwards("AddScore", 75);
    EXPECT_EQ(Journal(), (Lines{"Bumper.AddScore(75)", "Table.AddScore(75)"}));
}

TEST_F(CallsByNameTest, BroadcastGoesDepthFirstInSiblingOrder) {
    SceneObject& root = Make("Root");
    SceneObject& a = Make("A", &root);
    Make("A1", &a);
    Make("A2", &a);
    SceneObject& b = Make("B", &root);
    Make("B1", &b);

    root.BroadcastMessage("Hit");
    EXPECT_EQ(Journal(), (Lines{"Root.Hit", "A.Hit", "A1.Hit", "A2.Hit", "B.Hit", "B1.Hit"}));

    Journal().clear();
    // The order follows the current sibling positions, not the order of creation: B and its child
    // now come before A.
    b.SetAsFirstSibling();
    root.BroadcastMessage("Hit");
    EXPECT_EQ(Journal(), (Lines{"Root.Hit", "B.Hit", "B1.Hit", "A.Hit", "A1.Hit", "A2.Hit"}));
}

// Selects which of the three send methods a MissingCase uses.
enum class Direction { Self, Upwards, Broadcast };

struct MissingCase {
    const char* name;
    Direction direction;
    platform::Receiver receiver;
    bool logsError;
};

class MissingReceiverTest : public CallsByNameTest,
                            public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReceiverTest, RequiredReceiverThatIsAbsentLogsObjectAndOperation) {
    const MissingCase& c = GetParam();
    SceneObject& parent = Make("Parent");
    SceneObject& lonely = scene().CreateObject("Lonely", &parent);
    // Receivers do exist above, and another component below, but none has an operation called
    // Vanish, so all three directions come up empty.
    scene().CreateObject("Kid", &lonely).AddComponent<Probe>();
    // Capturing starts once the tree is built, so the log holds just what the send produces.
    LogCapture log;
    switch (c.direction) {
        case Direction::Self:
            lonely.SendMessage("Vanish", {}, c.receiver);
            break;
        case Direction::Upwards:
            lonely.SendMessageUpwards("Vanish", {}, c.receiver);
            break;
        case Direction::Broadcast:
            lonely.BroadcastMessage("Vanish", {}, c.receiver);
            break;
    }
    if (c.logsError) {
        // Has to stop the test on a mismatch, because front() below needs an entry.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& message = log.entries().front().message;
        EXPECT_NE(message.find("\"Lonely\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"Vanish\""), std::string::npos) << message;
    } else {
        // The log must be empty altogether, so an optional receiver may not cause even a warning.
        EXPECT_TRUE(log.entries().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, MissingReceiverTest,
    ::testing::Values(
        MissingCase{"SelfRequired", Direction::Self, platform::Receiver::Required, true},
        MissingCase{"UpwardsRequired", Direction::Upwards, platform::Receiver::Required, true},
        MissingCase{"BroadcastRequired", Direction::Broadcast, platform::Receiver::Required, true},
        MissingCase{"SelfOptional", Direction::Self, platform::Receiver::NotRequired, false},
        MissingCase{"UpwardsOptional", Direction::Upwards, platform::Receiver::NotRequired, false},
        MissingCase{"BroadcastOptional", Direction::Broadcast, platform::Receiver::NotRequired,
                    false}),
    testsupport::CaseName{});

TEST_F(CallsByNameTest, ArgumentsReachTheirParameters) {
    SceneObject& object = Make("A");
    Receiver& receiver = *object.GetComponent<Receiver>();

    object.SendMessage("AddScore", 3);
    object.SendMessage("SetLabel", std::string("cow"));
    // The parameter is a float, so the int 2 is widened and arrives as 2.0.
    object.SendMessage("SetSpeed", 2);
    EXPECT_FLOAT_EQ(receiver.speed, 2.0f);
    object.SendMessage("SetSpeed", 2.5f);
    EXPECT_FLOAT_EQ(receiver.speed, 2.5f);
    EXPECT_EQ(Journal(), (Lines{"A.AddScore(3)", "A.SetLabel(cow)", "A.SetSpeed", "A.SetSpeed"}));
}

TEST_F(CallsByNameTest, ArgumentOfTheWrongKindIsAnErrorAndNoCall) {
    SceneObject& object = Make("A");
    LogCapture log;
    object.SendMessage("AddScore", std::string("many"));
    // Hit takes no parameter, and a surplus argument is refused, not dropped.
    object.SendMessage("Hit", 1);
    EXPECT_TRUE(Journal().empty());
    // One error each: the receiver is there, it refuses the argument.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"AddScore\" on \"A\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Hit\" on \"A\""));
}

// `expected` leaves out the object's name, which the test adds: Pause() is compared as A.Pause().
struct OverloadCase {
    const char* name;
    const char* operation;
    Arg arg;
    const char* expected;
};

class OverloadTest : public CallsByNameTest, public ::testing::WithParamInterface<OverloadCase> {};

TEST_P(OverloadTest, OverloadIsChosenByTheArgument) {
    const OverloadCase& c = GetParam();
    Make("A").SendMessage(c.operation, c.arg);
    EXPECT_EQ(Journal(), (Lines{std::string("A.") + c.expected}));
}

// Set(float) is registered before Set(int), so ExactInt also shows that the first overload able to
// take the argument does not simply win.
INSTANTIATE_TEST_SUITE_P(Calls, OverloadTest,
                         ::testing::Values(OverloadCase{"NoArgument", "Pause", Arg{}, "Pause()"},
                                           OverloadCase{"Bool", "Pause", Arg{true}, "Pause(true)"},
                                           OverloadCase{"ExactFloat", "Set", Arg{1.5f},
                                                        "Set(float)"},
                                           // The exact kind wins over the int-to-float widening.
                                           OverloadCase{"ExactInt", "Set", Arg{4}, "Set(int)"}),
                         testsupport::CaseName{});

TEST_F(CallsByNameTest, ComponentSendsOnItsOwnObject) {
    SceneObject& parent = Make("Parent");
    SceneObject& object = Make("A", &parent);
    // Sending works through a const component. The calls start at its own object, so the sender is
    // among the receivers, and the upward call goes on to Parent.
    const Receiver& sender = *object.GetComponent<Receiver>();
    sender.SendMessage("Hit");
    sender.SendMessageUpwards("AddScore", 1);
    sender.BroadcastMessage("Pause", false);
    EXPECT_EQ(Journal(), (Lines{"A.Hit", "A.AddScore(1)", "Parent.AddScore(1)", "A.Pause(false)"}));
}

}  // namespace
}  // namespace platform::test
