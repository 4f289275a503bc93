/*
 * Checks how WiredEvent calls its two kinds of listener: callables added in code, and persistent
 * ones that name a target object, a component type and an operation. Each listener writes to the
 * shared Journal, so one comparison shows which ran, in what order and with which arguments.
 * Several tests change the listener list from inside a running Invoke, where the running callable
 * must stay alive and removed ones must be skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

class Listener : public Component {
public:
    static constexpr std::string_view kTypeName = "EventListener";
    // Persistent listeners find these operations by name, so the strings must match the Name
    // values used in the tests.
    static void Reflect(TypeBuilder<Listener>& t) {
        t.Operation("Reset", &Listener::Reset)
            .Operation("Score", &Listener::Score)
            .Operation("Pair", &Listener::Pair);
    }
    void Reset() { Journal().push_back("Reset"); }
    void Score(int points) { Journal().push_back(Numbered("Score(", points) + ")"); }
    void Pair(int a, float b) {
        std::string line = Numbered("Pair(", a);
        line += ",";
        // std::to_string prints six decimals, so 0.5 appears as 0.500000 in the expected line.
        line += std::to_string(b);
        line += ")";
        Journal().push_back(line);
    }
};

class WiredEventTest : public CoreTest {};

TEST_F(WiredEventTest, CodeListenersRunInOrderWithZeroOneOrTwoArguments) {
    WiredEvent<> none;
    WiredEvent<int> one;
    WiredEvent<int, std::string> two;
    for (const char* tag : {"a", "b"}) {
        // The lambdas copy `tag` because they run after the loop variable is gone. The pointer
        // stays valid since it refers to a string literal.
        none.AddListener([tag] { Journal().push_back(std::string("none ") + tag); });
        one.AddListener([tag](int v) { Journal().push_back(Numbered(tag, v)); });
        two.AddListener([tag](int v, std::string s) { Journal().push_back(Numbered(tag, v) + s); });
    }
    none.Invoke();
    one.Invoke(5);
    two.Invoke(6, "x");
    EXPECT_EQ(Journal(), (Lines{"none a", "none b", "a5", "b5", "a6x", "b6x"}));
    EXPECT_EQ(two.listenerCount(), 2u);
}

TEST_F(WiredEventTest, SceneDataListenersRunFirstInEachMode) {
    SceneObject& target = scene().CreateObject("Target");
    target.AddComponent<Listener>();
    SceneObject& lamp = scene().CreateObject("Lamp");
    WiredEvent<int, float> event;
    // Added first but expected last: persistent listeners run ahead of code listeners, whatever
    // the order of adding.
    event.AddListener([](int, float) { Journal().push_back("code"); });
    const TypeInfo* type = &TypeOf<Listener>();
    event.AddPersistentListener(
        {Ref<SceneObject>(&target), type, Name("Reset"), PersistentListener::Mode::None, {}});
    // Fixed mode passes the stored 75 and ignores the event's own arguments, here 3 and 0.5. Event
    // mode, used for Pair below, forwards them.
    event.AddPersistentListener(
        {Ref<SceneObject>(&target), type, Name("Score"), PersistentListener::Mode::Fixed, Arg{75}});
    event.AddPersistentListener(
        {Ref<SceneObject>(&target), type, Name("Pair"), PersistentListener::Mode::Event, {}});
    // A null type aims the call at the object itself rather than at one of its components.
    event.AddPersistentListener({Ref<SceneObject>(&lamp), nullptr, Name("SetActive"),
                                 PersistentListener::Mode::Fixed, Arg{false}});

    event.Invoke(3, 0.5f);
    EXPECT_EQ(Journal(), (Lines{"Reset", "Score(75)", "Pair(3,0.500000)", "code"}));
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_EQ(event.listenerCount(), 5u);
}

TEST_F(WiredEventTest, SceneDataListenerOnAMissingComponentIsAnError) {
    SceneObject& bare = scene().CreateObject("Bare");
    WiredEvent<> event;
    event.AddPersistentListener({Ref<SceneObject>(&bare),
                                 &TypeOf<Listener>(),
                                 Name("Reset"),
                                 PersistentListener::Mode::None,
                                 {}});
    LogCapture log;
    // The missing component is reported when the event fires, and the message names the object,
    // the component type and the operation.
    event.Invoke();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Bare\" has no EventListener for \"Reset\""));
}

TEST_F(WiredEventTest, DestroyedTargetIsSkipped) {
    SceneObject& target = scene().CreateObject("Target");
    target.AddComponent<Listener>();
    WiredEvent<> event;
    event.AddPersistentListener({Ref<SceneObject>(&target),
                                 &TypeOf<Listener>(),
                                 Name("Reset"),
                                 PersistentListener::Mode::None,
                                 {}});
    scene().Destroy(target);
    // Runs a frame after Destroy so that the event meets a target that is already gone. That is
    // skipped silently, unlike a live object without the component.
    Frames(1);
    LogCapture log;
    event.Invoke();
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(WiredEventTest, RemovingListenersDuringInvokeIsSafe) {
    WiredEvent<int> event;
    WiredEvent<int>::ListenerId first = 0;
    WiredEvent<int>::ListenerId third = 0;
    // Captures wider than any small-buffer store, so a moved or freed listener shows.
    const std::string a = "first listener with a long name";
    const std::string b = "second listener with a long name";
    // The id is captured by reference because it is assigned only after AddListener returns.
    first = event.AddListener([&, a](int v) {
        event.RemoveListener(first);
        // Reads the captured string after the listener has removed itself, so the callable must
        // not be freed until it returns.
        Journal().push_back(Numbered(a, v));
    });
    event.AddListener([&, b](int v) {
        // Removes a listener whose turn has not come, so it must be skipped in this same Invoke.
        // On the second Invoke the id is already gone and the call has no effect.
        event.RemoveListener(third);
        Journal().push_back(Numbered(b, v));
    });
    third = event.AddListener([](int) { Journal().push_back("third"); });
    event.AddListener([](int v) { Journal().push_back(Numbered("fourth", v)); });

    event.Invoke(1);
    EXPECT_EQ(Journal(), (Lines{Numbered(a, 1), Numbered(b, 1), "fourth1"}));
    EXPECT_EQ(event.listenerCount(), 2u);
    Journal().clear();
    event.Invoke(2);
    EXPECT_EQ(Journal(), (Lines{Numbered(b, 2), "fourth2"}));
}

TEST_F(WiredEventTest, ListenerAddedOrClearedDuringInvokeTakesEffectAfterIt) {
    WiredEvent<> event;
    const std::string name = "a listener that adds listeners while it runs";
    event.AddListener([&, name] {
        // Grows the list while its first entry is running. The captured name is read afterwards,
        // so growth must not move or free that callable.
        for (int i = 0; i < 8; ++i) event.AddListener([] { Journal().push_back("added"); });
        Journal().push_back(name);
    });
    event.Invoke();
    EXPECT_EQ(Journal(), (Lines{name}));
    // The original listener plus the eight added ones, none of which ran in the Invoke that added
    // them.
    EXPECT_EQ(event.listenerCount(), 9u);

    Journal().clear();
    WiredEvent<> clearing;
    clearing.AddListener([&] {
        // Clears the list in mid-run: the second listener is not reached even in this Invoke, and
        // the next Invoke finds nothing to call.
        clearing.RemoveAllListeners();
        Journal().push_back("cleared");
    });
    clearing.AddListener([] { Journal().push_back("never"); });
    clearing.Invoke();
    clearing.Invoke();
    EXPECT_EQ(Journal(), (Lines{"cleared"}));
    EXPECT_EQ(clearing.listenerCount(), 0u);
}

TEST_F(WiredEventTest, NestedInvokeAfterARemovalReachesEveryListenerOnce) {
    WiredEvent<int> event;
    WiredEvent<int>::ListenerId gone = 0;
    event.AddListener([&](int depth) {
        Journal().push_back(Numbered("outer", depth));
        // Stops the recursion at one level, since the nested Invoke calls this listener again with
        // depth 1.
        if (depth > 0) return;
        event.RemoveListener(gone);
        event.Invoke(1);
    });
    gone = event.AddListener([](int) { Journal().push_back("gone"); });
    event.AddListener([](int depth) { Journal().push_back(Numbered("inner", depth)); });
    event.Invoke(0);
    // The nested call finishes before the outer one moves on, so inner1 comes before inner0. The
    // removed listener is skipped at both depths.
    EXPECT_EQ(Journal(), (Lines{"outer0", "outer1", "inner1", "inner0"}));
    EXPECT_EQ(event.listenerCount(), 2u);
}

TEST_F(WiredEventTest, CopyKeepsSceneDataListenersOnly) {
    SceneObject& target = scene().CreateObject("Target");
    target.AddComponent<Listener>();
    WiredEvent<> event;
    event.AddListener([] { Journal().push_back("code"); });
    event.AddPersistentListener({Ref<SceneObject>(&target),
                                 &TypeOf<Listener>(),
                                 Name("Reset"),
                                 PersistentListener::Mode::None,
                                 {}});
    // The code listener is left behind, so the copy counts one listener and writes only Reset.
    WiredEvent<> copy = event;
    copy.Invoke();
    EXPECT_EQ(Journal(), (Lines{"Reset"}));
    EXPECT_EQ(copy.listenerCount(), 1u);
}

}  // namespace
}  // namespace platform::test
