/*
 * Loads YAML scenes and templates from test data and from strings, then checks the objects, field
 * values, references, listeners and error texts that result. The reflected components declared
 * here are what the YAML names, and LoaderProbe notes what it sees on waking in static members
 * that outlive a test. Types, a search path and a note loader are registered once per suite,
 * before anything is loaded. ReadAheadTest builds on the same fixture, swaps in a note loader that
 * counts its calls, writes its own files, and compares loads with and without PrefetchScene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/WiredEvent.h"
#include "platform/scene_io/SceneLoader.h"

namespace platform {
namespace {
// Calm is the probe's default, so a test that reads Angry knows the value came from the file.
enum class LoaderMood { Calm, Angry, Sleepy };
}  // namespace

// A specialisation has to be declared in a namespace that encloses the primary template. The
// unnamed namespace does not qualify, so it is closed after the enum and opened again below.
template <>
struct EnumNames<LoaderMood> {
    static constexpr std::string_view kTypeName = "LoaderMood";
    // The order of this list is the order in which the names appear in the "expected one of
    // LoaderMood (Calm, Angry, Sleepy)" error, so reordering it breaks that case. The vector is a
    // function static, which keeps the returned reference valid for later callers.
    static const std::vector<std::pair<std::string_view, LoaderMood>>& Get() {
        static const std::vector<std::pair<std::string_view, LoaderMood>> names = {
            {"Calm", LoaderMood::Calm},
            {"Angry", LoaderMood::Angry},
            {"Sleepy", LoaderMood::Sleepy}};
        return names;
    }
};

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The kind string ties the class to its loader: the suites register ReadNote, or a wrapper around
// it, under this same constant.
class LoaderNote : public Asset {
public:
    static constexpr std::string_view kAssetKind = "loader-note";
    std::string text;
};

// On failure it returns null and explains itself in error; on success error is left as it was. It
// touches nothing but its arguments, so the read-ahead can call it from another thread.
std::shared_ptr<Asset> ReadNote(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file;
        return nullptr;
    }
    auto note = std::make_shared<LoaderNote>();
    // Stream buffer iterators copy raw characters without skipping white space. The note therefore
    // keeps its final newline, which ReadsEveryKindOfValue expects in "hello from a note\n".
    note->text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return note;
}

// A record nested in a component and not a component itself. It carries a reference of its own, so
// the tests can show that references are also resolved, and redirected on cloning, one level down.
struct LoaderLimits {
    static constexpr std::string_view kTypeName = "LoaderLimits";
    // The strings given here are the keys a file writes, and an unknown key is reported together
    // with kTypeName, as in "unknown field "top" of LoaderLimits".
    static void Reflect(TypeBuilder<LoaderLimits>& t) {
        t.Field("low", &LoaderLimits::low)
            .Field("high", &LoaderLimits::high)
            .Field("anchor", &LoaderLimits::anchor);
    }
    float low = 0.0f;
    float high = 1.0f;
    Ref<SceneObject> anchor;
};

// The receiving end for listeners and component references. Hit takes the event's argument or a
// fixed one, and Reset takes none, which covers both shapes of operation.
class LoaderTarget : public Component {
public:
    static constexpr std::string_view kTypeName = "LoaderTarget";
    static void Reflect(TypeBuilder<LoaderTarget>& t) {
        t.Field("label", &LoaderTarget::label)
            .Operation("Hit", &LoaderTarget::Hit)
            .Operation("Reset", &LoaderTarget::Reset);
    }
    // Calls are kept in order, not just counted, so a test can tell which listener ran first and
    // with which argument.
    void Hit(int points) { hits.push_back(points); }
    void Reset() { ++resets; }

    std::string label;
    // This and resets are left out of Reflect, so files cannot set them and they change only
    // through the operations.
    std::vector<int> hits;
    int resets = 0;
};

// Counts live instances and notes what it saw on waking, so tests can tell whether a load
// finished before anything woke and whether a failed load left anything behind.
class LoaderProbe : public Component {
public:
    static constexpr std::string_view kTypeName = "LoaderProbe";
    static void Reflect(TypeBuilder<LoaderProbe>& t) {
        // Covers one field of each kind the loader has to read: scalars, vectors, an enum, a list,
        // a nested record, an asset, object and component references, a template and an event. The
        // awake members stay out because they are observations, not input.
        t.Field("flag", &LoaderProbe::flag)
            .Field("count", &LoaderProbe::count)
            .Field("speed", &LoaderProbe::speed)
            .Field("title", &LoaderProbe::title)
            .Field("offset", &LoaderProbe::offset)
            .Field("tint", &LoaderProbe::tint)
            .Field("mood", &LoaderProbe::mood)
            .Field("steps", &LoaderProbe::steps)
            .Field("limits", &LoaderProbe::limits)
            .Field("note", &LoaderProbe::note)
            .Field("anchor", &LoaderProbe::anchor)
            .Field("target", &LoaderProbe::target)
            .Field("spawn", &LoaderProbe::spawn)
            .Field("scored", &LoaderProbe::scored);
    }
    // Probes inside cached templates count as well, so a test should compare live with a value
    // taken beforehand and not with zero.
    LoaderProbe() { ++live; }
    ~LoaderProbe() override { --live; }
    // Copies what is visible at this very moment. Looking at the fields after the load would show
    // the finished state even if waking had come too early. "Later" is the object that the wake
    // order test places after the one that looks for it.
    void Awake() override {
        wakes.push_back("Awake " + object().name());
        awakeAnchor = anchor.get();
        awakeTarget = target.get();
        awakeCount = count;
        awakeFoundLater = scene().Find("Later") != nullptr;
    }
    void OnEnable() override { wakes.push_back("OnEnable " + object().name()); }

    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    // Starts with text so that a null in the file, which must leave an empty string, can be told
    // from a field that was not written.
    std::string title = "untitled";
    Vector3 offset{0.0f};
    Color tint{1.0f};
    LoaderMood mood = LoaderMood::Calm;
    // Starts with one item so that a loader which appended would be noticed: reading [3, 1, 4] has
    // to give three items, and null has to give none.
    std::vector<int> steps{9};
    LoaderLimits limits;
    std::shared_ptr<LoaderNote> note;
    Ref<SceneObject> anchor;
    Ref<LoaderTarget> target;
    Ref<SceneObject> spawn;
    WiredEvent<int> scored;

    SceneObject* awakeAnchor = nullptr;
    LoaderTarget* awakeTarget = nullptr;
    // Differs from the default count of 0, so a probe that has not woken cannot be mistaken for
    // one that woke with its defaults.
    int awakeCount = -1;
    bool awakeFoundLater = false;

    // Shared by the probes of every scene in the process. The fixture clears wakes before each
    // test, while live simply carries on.
    static inline int live = 0;
    static inline std::vector<std::string> wakes;
};

// The pure virtual method makes it impossible to construct. Its name is still registered, so a
// file that uses it gets "cannot be created" and not "unknown component type".
class LoaderAbstract : public Component {
public:
    static constexpr std::string_view kTypeName = "LoaderAbstract";
    virtual void Act() = 0;
};

// Joins errors for failure messages, one per line. An empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    // Runs once for the suite. The TypeOf results are dropped because the calls are made for their
    // effect: a type has to be known before a file can name it. LoaderLimits needs no call of its
    // own, since LoaderProbe refers to it in a field.
    static void SetUpTestSuite() {
        TypeOf<LoaderProbe>();
        TypeOf<LoaderTarget>();
        TypeOf<LoaderAbstract>();
        Assets::AddSearchPath(TB_TEST_DATA_DIR);
        Assets::RegisterLoader(LoaderNote::kAssetKind, ReadNote);
        // Many tests load faulty files on purpose, and each fault is logged. LogCapture still sees
        // those lines with the console off.
        Log::SetConsoleEnabled(false);
    }
    void SetUp() override { LoaderProbe::wakes.clear(); }

    Scene& scene() { return app_.scene(); }
    // Gives null both when no object lies at the path and when the object lacks the component.
    // Tests that dereference the result directly have asserted a good load first.
    template <class T>
    T* On(std::string_view path) {
        SceneObject* object = scene().Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

private:
    // GoogleTest builds a new fixture for each test, so each one starts with an empty scene and,
    // as the template cache is per scene, with no templates loaded.
    Application app_;
};

TEST_F(SceneLoaderTest, ReadsEveryKindOfValue) {
    const LoadResult result = LoadScene(scene(), "every_kind.yaml");
    ASSERT_TRUE(result.ok) << Lines(result.errors);
    EXPECT_THAT(result.errors, IsEmpty());
    ASSERT_EQ(result.roots.size(), 3u);
    // Together with the check of the last entry this pins the order of roots: as they were built,
    // not by name.
    EXPECT_EQ(result.roots[0], scene().Find("Root"));
    EXPECT_EQ(result.roots[2], scene().Find("Cleared"));

    SceneObject& root = *scene().Find("Root");
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.layer(), 8);
    EXPECT_EQ(root.transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f));
    // A quaternion and its negation are the same rotation, so the components cannot be compared
    // directly. The absolute dot product is 1 for both signs.
    EXPECT_NEAR(std::abs(glm::dot(root.transform().localRotation(), math::Euler({0, 90, 0}))), 1.0f,
                1e-6f);
    EXPECT_EQ(root.transform().localScale(), Vector3(2.0f));
    SceneObject* anchor = scene().Find("Root/Anchor");
    ASSERT_NE(anchor, nullptr);
    EXPECT_FALSE(anchor->activeSelf());
    EXPECT_EQ(anchor->transform().localPosition(), Vector3(0.0f, 1.0f, 0.0f));

    const LoaderProbe& probe = *root.GetComponent<LoaderProbe>();
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.count, 42);
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    EXPECT_EQ(probe.title, "Hello: world");
    EXPECT_EQ(probe.offset, Vector3(0.5f, -1.0f, 4.0f));
    EXPECT_EQ(probe.tint, Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(probe.mood, LoaderMood::Angry);
    EXPECT_THAT(probe.steps, ElementsAre(3, 1, 4));
    EXPECT_FLOAT_EQ(probe.limits.low, -2.0f);
    EXPECT_FLOAT_EQ(probe.limits.high, 8.5f);
    // The reference inside the nested record has to reach the same object as the probe's own
    // anchor further down.
    EXPECT_EQ(probe.limits.anchor.get(), anchor);
    ASSERT_NE(probe.note, nullptr);
    EXPECT_EQ(probe.note->text, "hello from a note\n");
    EXPECT_EQ(probe.anchor.get(), anchor);
    LoaderTarget* first = On<LoaderTarget>("Targets/First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, "first");
    EXPECT_EQ(probe.target.get(), first);
    ASSERT_NE(probe.spawn.get(), nullptr);
    // The field holds the template itself and not an instance of it, which is why the load above
    // still returned three roots.
    EXPECT_TRUE(probe.spawn->isTemplate());
    EXPECT_EQ(probe.spawn->name(), "Ball");

    // Listeners: the event's argument, a fixed one, none, and the object's own SetActive.
    SceneObject& hidden = *scene().Find("Targets/Hidden");
    EXPECT_FALSE(hidden.activeSelf());
    root.GetComponent<LoaderProbe>()->scored.Invoke(5);
    // A single Invoke(5) leaves two hits: 5 is the event's argument passed through, 7 is the
    // listener's fixed argument.
    EXPECT_THAT(first->hits, ElementsAre(5, 7));
    EXPECT_EQ(first->resets, 1);
    EXPECT_TRUE(hidden.activeSelf());

    // Null clears a value and `enabled` reaches the component itself.
    const LoaderProbe& cleared = *On<LoaderProbe>("Cleared");
    EXPECT_FALSE(cleared.enabled());
    EXPECT_EQ(cleared.title, "");
    EXPECT_THAT(cleared.steps, IsEmpty());
    EXPECT_FALSE(cleared.anchor.assigned());
}

// Bumper1 is the instance with most overrides and Bumper2 the near-plain one. Checking the two
// side by side shows that an override reaches its own instance and not the sibling made from the
// same template.
TEST_F(SceneLoaderTest, InstancesCopyTheirTemplateAndTakeOverrides) {
    const LoadResult result = LoadScene(scene(), "table.yaml");
    ASSERT_TRUE(result.ok) << Lines(result.errors);
    SceneObject* b1 = scene().Find("Table/Bumper1");
    SceneObject* b2 = scene().Find("Table/Bumper2");
    ASSERT_NE(b1, nullptr);
    ASSERT_NE(b2, nullptr);
    SceneObject* cap1 = b1->Find("Cap");
    SceneObject* cap2 = b2->Find("Cap");
    ASSERT_NE(cap1, nullptr);
    ASSERT_NE(cap2, nullptr);

    // Kept from the template unless written.
    EXPECT_EQ(b1->layer(), 3);
    EXPECT_EQ(b1->transform().localPosition(), Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(cap1->transform().localPosition(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(cap1->transform().localScale(), Vector3(2.0f));
    EXPECT_EQ(cap2->transform().localScale(), Vector3(1.0f));
    EXPECT_FALSE(b2->activeSelf());

    // Overrides pick components by type and index.
    std::vector<LoaderTarget*> targets = b1->GetComponents<LoaderTarget>();
    // The object has two components of the same type, so type alone is not enough to pick one.
    // Here the second was renamed and the first kept the template's label.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0]->label, "body");
    EXPECT_EQ(targets[1]->label, "renamed second");
    EXPECT_EQ(cap1->GetComponent<LoaderTarget>()->label, "big cap");
    EXPECT_EQ(cap2->GetComponent<LoaderTarget>()->label, "cap");
    EXPECT_EQ(b1->GetComponent<LoaderProbe>()->count, 100);
    EXPECT_EQ(b2->GetComponent<LoaderProbe>()->count, 10);

    // References inside each instance point into that instance; an override's references
    // resolve from the scene file's roots.
    const LoaderProbe& probe1 = *b1->GetComponent<LoaderProbe>();
    EXPECT_EQ(probe1.anchor.get(), cap1);
    EXPECT_EQ(probe1.target.get(), cap1->GetComponent<LoaderTarget>());
    const LoaderProbe& probe2 = *b2->GetComponent<LoaderProbe>();
    // Bumper2 overrides its anchor with an object outside the instance, yet its target, which was
    // not overridden, still leads to its own cap. Each field is replaced separately.
    EXPECT_EQ(probe2.anchor.get(), scene().Find("Watcher"));
    EXPECT_EQ(probe2.target.get(), cap2->GetComponent<LoaderTarget>());

    // Extra children follow the template's own.
    ASSERT_EQ(b1->childCount(), 2u);
    EXPECT_EQ(b1->child(1).name(), "Extra");

    const LoaderProbe& watcher = *On<LoaderProbe>("Watcher");
    // The opposite direction also works: a plain scene object can refer to objects and components
    // inside an instance.
    EXPECT_EQ(watcher.anchor.get(), cap2);
    EXPECT_EQ(watcher.target.get(), targets[0]);

    // The template itself is untouched by the overrides.
    std::string error;
    // The scene load has already read this template, and a scene keeps one object per template
    // file. An override written into the shared object by mistake would therefore show up here.
    SceneObject* bumper = LoadTemplate(scene(), "templates/bumper.yaml", error);
    ASSERT_NE(bumper, nullptr) << error;
    EXPECT_EQ(bumper->GetComponent<LoaderProbe>()->count, 10);
    EXPECT_EQ(bumper->GetComponent<LoaderProbe>()->anchor.get(), bumper->Find("Cap"));
    EXPECT_EQ(bumper->Find("Cap")->GetComponent<LoaderTarget>()->label, "cap");
    EXPECT_EQ(bumper->Find("Cap")->transform().localScale(), Vector3(1.0f));
}

TEST_F(SceneLoaderTest, OverridingAnEventReplacesTheTemplatesListeners) {
    const LoadResult result = LoadSceneFromString(scene(), R"(
objects:
  - name: Sink
    components: [{type: LoaderTarget}]
  - template: templates/ball.yaml
    components:
      - type: LoaderProbe
        scored: [{target: Sink, component: LoaderTarget, operation: Hit}]
)",
                                                  "override.yaml");
    ASSERT_TRUE(result.ok) << Lines(result.errors);
    // The instance gives no name, so it is found under the template's own, "Ball".
    On<LoaderProbe>("Ball")->scored.Invoke(4);
    EXPECT_THAT(On<LoaderTarget>("Sink")->hits, ElementsAre(4));
    // The template's event hits its Light, as the next test shows. Had the override been appended
    // to that list, the 4 would have arrived here as well.
    EXPECT_THAT(On<LoaderTarget>("Ball/Light")->hits, IsEmpty());
}

// Covers the two promises behind templates: one file gives one object per scene, and a clone's
// references and listeners lead into the clone.
TEST_F(SceneLoaderTest, LoadedTemplateIsSharedAndItsClonesPointIntoThemselves) {
    std::string error;
    SceneObject* ball = LoadTemplate(scene(), "templates/ball.yaml", error);
    ASSERT_NE(ball, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(ball->isTemplate());
    // A loaded template is not part of the scene's root list, so merely loading one leaves the
    // scene looking empty.
    EXPECT_EQ(scene().rootCount(), 0u);
    // Other spellings of the same file, with ".." here and as an absolute path below, must give
    // the same object. The cache therefore cannot be keyed by the path as written.
    EXPECT_EQ(LoadTemplate(scene(), "templates/../templates/ball.yaml", error), ball);
    EXPECT_EQ(LoadTemplate(scene(), std::string(TB_TEST_DATA_DIR) + "/templates/ball.yaml", error),
              ball);

    SceneObject& copy = scene().Instantiate(*ball);
    SceneObject* light = copy.Find("Light");
    ASSERT_NE(light, nullptr);
    const LoaderProbe& probe = *copy.GetComponent<LoaderProbe>();
    EXPECT_EQ(probe.anchor.get(), light);
    EXPECT_EQ(probe.target.get(), light->GetComponent<LoaderTarget>());
    // In the template this reference leads back to the template's own root, so in the copy it has
    // to become the copy itself.
    EXPECT_EQ(probe.limits.anchor.get(), &copy);
    copy.GetComponent<LoaderProbe>()->scored.Invoke(3);
    EXPECT_THAT(light->GetComponent<LoaderTarget>()->hits, ElementsAre(3));
    // The listener was redirected along with the references. If the clone's event still pointed at
    // the template, the 3 would have landed here.
    EXPECT_THAT(ball->Find("Light")->GetComponent<LoaderTarget>()->hits, IsEmpty());
    EXPECT_EQ(ball->GetComponent<LoaderProbe>()->anchor.get(), ball->Find("Light"));

    // The cache is per scene: another scene gets its own template object.
    Application other;
    SceneObject* otherBall = LoadTemplate(other.scene(), "templates/ball.yaml", error);
    ASSERT_NE(otherBall, nullptr) << error;
    EXPECT_NE(otherBall, ball);
    EXPECT_EQ(&otherBall->scene(), &other.scene());
}

// First refers to Later, which the file declares after it, so its probe can see its targets on
// waking only if building and resolving come before the first Awake.
TEST_F(SceneLoaderTest, ComponentsWakeInTreeOrderOnceEverythingIsSet) {
    const LoadResult result = LoadSceneFromString(scene(), R"(
objects:
  - name: First
    components:
      - type: LoaderProbe
        count: 5
        anchor: Later/Point
        target: Later
    children:
      - name: Inner
        components: [{type: LoaderProbe}]
  - name: Sleeper
    active: false
    components: [{type: LoaderProbe}]
  - name: Later
    components: [{type: LoaderTarget}, {type: LoaderProbe}]
    children: [{name: Point}]
)",
                                                  "wake.yaml");
    ASSERT_TRUE(result.ok) << Lines(result.errors);
    // Parents come before children and roots keep file order: First, its child Inner, then Later.
    // Awake and OnEnable run together for one object before the next object wakes. Sleeper is
    // inactive and so adds nothing, although its probe exists.
    EXPECT_THAT(LoaderProbe::wakes, ElementsAre("Awake First", "OnEnable First", "Awake Inner",
                                                "OnEnable Inner", "Awake Later", "OnEnable Later"));
    const LoaderProbe& first = *On<LoaderProbe>("First");
    EXPECT_EQ(first.awakeCount, 5);
    // Compares what was noted during Awake, not the current field, which would match by now in any
    // case.
    EXPECT_EQ(first.awakeAnchor, scene().Find("Later/Point"));
    EXPECT_EQ(first.awakeTarget, On<LoaderTarget>("Later"));
    EXPECT_TRUE(first.awakeFoundLater);
    EXPECT_FALSE(scene().Find("Sleeper")->activeSelf());
}

// One faulty file and the error it must give. The prefix is file:line:column, counted from 1, and
// it points at the key when the key is wrong and at the value when the value is. In "    layer:
// 32" on the third line the value follows eleven characters, hence "bad.yaml:3:12: ".
struct BadFile {
    // Names the case in the failure trace. It is not compared with anything.
    const char* what;
    const char* text;
    const char* prefix;
    // A part of the message, matched as a substring, so wording around it may change without
    // breaking the case.
    const char* message;
};

// Each file holds one fault; the error must point at it and say what is wrong.
const BadFile kBadFiles[] = {
    {"syntax", "objects:\n  - name: A: B\n", "bad.yaml:2:12: ", "YAML syntax error"},
    {"empty file", "", "bad.yaml:1:1: ", "the file is empty"},
    {"two documents", "objects: []\n---\nobjects: []\n",
     "bad.yaml:3:1: ", "a file holds one YAML document"},
    {"not a map", "- name: A\n", "bad.yaml:1:1: ", "expected a map with \"objects\", found a list"},
    {"unknown top-level key", "objects: []\nobjcts: []\n",
     "bad.yaml:2:1: ", "unknown top-level key \"objcts\""},
    {"duplicate key", "objects:\n  - name: A\n    name: B\n",
     "bad.yaml:3:5: ", "key \"name\" is written twice"},
    {"unknown object key", "objects:\n  - name: A\n    colour: red\n",
     "bad.yaml:3:5: ", "unknown object key \"colour\""},
    {"overrides on a plain object", "objects:\n  - name: A\n    overrides: []\n",
     "bad.yaml:3:5: ", "unknown object key \"overrides\""},
    {"missing name", "objects:\n  - tag: Player\n", "bad.yaml:2:5: ", "an object needs a name"},
    {"name with a slash", "objects:\n  - name: A/B\n", "bad.yaml:2:11: ", "holds '/'"},
    {"empty tag", "objects:\n  - name: A\n    tag:\n",
     "bad.yaml:3:5: ", "expected a tag, found nothing"},
    {"layer too high", "objects:\n  - name: A\n    layer: 32\n",
     "bad.yaml:3:12: ", "layer 32 is outside 0-31"},
    {"layer negative", "objects:\n  - name: A\n    layer: -1\n",
     "bad.yaml:3:12: ", "layer -1 is outside 0-31"},
    {"active not a bool", "objects:\n  - name: A\n    active: yes\n",
     "bad.yaml:3:13: ", "expected bool, found \"yes\""},
    {"unknown transform key", "objects:\n  - name: A\n    transform: {pos: [1, 2, 3]}\n",
     "bad.yaml:3:17: ", "unknown transform key \"pos\""},
    {"short position", "objects:\n  - name: A\n    transform: {position: [1, 2]}\n",
     "bad.yaml:3:27: ", "expected vector3 ([3 numbers]), found a list"},
    {"components not a list", "objects:\n  - name: A\n    components: LoaderProbe\n",
     "bad.yaml:3:17: ", "expected a list of components, found \"LoaderProbe\""},
    {"unknown component type", "objects:\n  - name: A\n    components:\n      - type: Nope\n",
     "bad.yaml:4:15: ", "unknown component type \"Nope\""},
    {"abstract component type",
     "objects:\n  - name: A\n    components:\n      - type: LoaderAbstract\n",
     "bad.yaml:4:15: ", "\"LoaderAbstract\" cannot be created"},
    {"unknown field",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        speeed: 2\n",
     "bad.yaml:5:9: ", "unknown field \"speeed\" of LoaderProbe"},
    {"int field given a word",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        count: many\n",
     "bad.yaml:5:16: ", "expected int, found \"many\""},
    {"vector item not a number",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n"
     "        offset: [1, x, 3]\n",
     "bad.yaml:5:21: ", "expected float, found \"x\""},
    {"enum name unknown",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        mood: Furious\n",
     "bad.yaml:5:15: ", "expected one of LoaderMood (Calm, Angry, Sleepy), found \"Furious\""},
    {"list given a scalar",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        steps: 3\n",
     "bad.yaml:5:16: ", "expected list of int, found a scalar"},
    {"nested record unknown field",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n"
     "        limits: {low: 1, top: 2}\n",
     "bad.yaml:5:26: ", "unknown field \"top\" of LoaderLimits"},
    {"unresolved object path",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        anchor: "
     "A/Missing\n",
     "bad.yaml:5:17: ", "no object at path \"A/Missing\""},
    {"path from another root than the file's",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        anchor: "
     "Existing\n",
     "bad.yaml:5:17: ", "no object at path \"Existing\""},
    {"reference of the wrong shape",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        anchor: [A]\n",
     "bad.yaml:5:17: ", "expected an object path or {template: file}, found a list"},
    {"component reference to an object without it",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        target: A\n",
     "bad.yaml:5:17: ", "object \"A\" has no LoaderTarget"},
    {"listener with an unknown operation",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        scored:\n"
     "          - {target: A, component: LoaderTarget, operation: Smash}\n",
     "bad.yaml:6:61: ", "unknown operation \"Smash\" of LoaderTarget"},
    {"listener with an unknown key",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        scored:\n"
     "          - {target: A, component: LoaderTarget, operation: Hit, when: now}\n",
     "bad.yaml:6:66: ", "unknown listener key \"when\""},
    {"missing asset file",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n        note: none.txt\n",
     "bad.yaml:5:15: ", "asset file \"none.txt\" not found"},
    {"missing template file as a value",
     "objects:\n  - name: A\n    components:\n      - type: LoaderProbe\n"
     "        spawn: {template: none.yaml}\n",
     "bad.yaml:5:27: ", "template file \"none.yaml\" not found"},
    {"missing template file as an instance", "objects:\n  - template: templates/none.yaml\n",
     "bad.yaml:2:15: ", "template file \"templates/none.yaml\" not found"},
    {"unknown instance key", "objects:\n  - template: templates/bumper.yaml\n    child: []\n",
     "bad.yaml:3:5: ", "unknown instance key \"child\""},
    {"override index past the last component",
     "objects:\n  - template: templates/bumper.yaml\n    components:\n"
     "      - {type: LoaderProbe, index: 1}\n",
     "bad.yaml:4:9: ",
     "component override matches nothing: \"Bumper\" has 1 LoaderProbe, none at index 1"},
    {"override of a type the template lacks",
     "objects:\n  - template: templates/bumper.yaml\n    overrides:\n      - path: Cap\n"
     "        components: [{type: LoaderProbe, count: 1}]\n",
     "bad.yaml:5:22: ",
     "component override matches nothing: \"Bumper/Cap\" has 0 LoaderProbe, none at index 0"},
    {"one component overridden twice",
     "objects:\n  - template: templates/bumper.yaml\n    components:\n"
     "      - {type: LoaderProbe, count: 1}\n      - {type: LoaderProbe, count: 2}\n",
     "bad.yaml:5:9: ", "LoaderProbe at index 0 of \"Bumper\" is overridden twice"},
    {"override path inside the instance missing",
     "objects:\n  - template: templates/bumper.yaml\n    overrides:\n      - path: Lid\n",
     "bad.yaml:4:15: ", "no object at path \"Lid\" inside instance \"Bumper\""},
};

TEST_F(SceneLoaderTest, FailedLoadReportsWhereAndWhatAndLeavesTheSceneAlone) {
    // Templates the cases use are cached first, so that whatever the cases build is gone.
    std::string error;
    ASSERT_NE(LoadTemplate(scene(), "templates/bumper.yaml", error), nullptr) << error;
    // Serves two purposes: it is the scene content that has to survive each failed load, and it is
    // the object a case tries to reference by path although it is in the scene and not in that
    // file.
    scene().CreateObject("Existing").AddComponent<LoaderProbe>();
    // Creating Existing has just woken its probe, and that entry would fail the check for no wakes
    // below.
    LoaderProbe::wakes.clear();
    // Includes the probe of Existing and the one in the cached bumper template, so equality later
    // means that the failed load kept none of its own.
    const int liveBefore = LoaderProbe::live;

    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        const LoadResult result = LoadSceneFromString(scene(), bad.text, "bad.yaml");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.roots, IsEmpty());
        // Asserts and does not merely expect, because the next lines index the first error. It
        // also requires exactly one: a single fault must not set off follow-up errors.
        ASSERT_EQ(result.errors.size(), 1u) << Lines(result.errors);
        EXPECT_THAT(result.errors[0], StartsWith(bad.prefix));
        EXPECT_THAT(result.errors[0], HasSubstr(bad.message));
        ASSERT_EQ(scene().rootCount(), 1u);
        EXPECT_EQ(scene().root(0).name(), "Existing");
        EXPECT_THAT(LoaderProbe::wakes, IsEmpty());
        // Destroyed objects are released when the scene flushes them, so without this call the
        // count could still include what the failed load built.
        scene().FlushDestroyed();
        EXPECT_EQ(LoaderProbe::live, liveBefore);
    }
}

TEST_F(SceneLoaderTest, KeepsGoingToReportEveryErrorAndLogsThem) {
    LogCapture log;
    const LoadResult result = LoadSceneFromString(scene(), R"(objects:
  - name: A
    layer: 99
    components:
      - type: Nope
      - type: LoaderProbe
        anchor: Missing
        count: x
)",
                                                  "many.yaml");
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 4u) << Lines(result.errors);
    // References resolve last, once every object exists.
    EXPECT_THAT(result.errors[0], StartsWith("many.yaml:3:12: "));
    EXPECT_THAT(result.errors[1], StartsWith("many.yaml:5:15: "));
    EXPECT_THAT(result.errors[2], StartsWith("many.yaml:8:16: "));
    EXPECT_THAT(result.errors[3], StartsWith("many.yaml:7:17: "));
    // Each error is logged as a line of its own, with the summary that carries the count in
    // addition to them.
    for (const std::string& line : result.errors) EXPECT_TRUE(log.Contains(LogLevel::Error, line));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene file \"many.yaml\" not loaded (4 errors)"));
    EXPECT_EQ(scene().rootCount(), 0u);
}

// The template's own error is listed once although the scene uses the file twice. After it comes
// one line for each use, so the reader sees both the cause and the places affected.
TEST_F(SceneLoaderTest, TemplateErrorsPointIntoTheTemplateAndAtEachUse) {
    struct Case {
        const char* file;
        std::vector<std::string> errors;
    };
    // The second case is a template that contains itself: it has to end in an error at the inner
    // use, not in endless recursion.
    const Case cases[] = {
        {"templates/two_roots.yaml",
         {"templates/two_roots.yaml:2:3: a template file holds exactly one root object, found 2",
          "use.yaml:2:15: template file \"templates/two_roots.yaml\" has errors",
          "use.yaml:3:15: template file \"templates/two_roots.yaml\" has errors"}},
        {"templates/loop.yaml",
         {"templates/loop.yaml:4:19: template file \"templates/loop.yaml\" uses itself",
          "use.yaml:2:15: template file \"templates/loop.yaml\" has errors",
          "use.yaml:3:15: template file \"templates/loop.yaml\" has errors"}},
        {"templates/broken.yaml",
         {"templates/broken.yaml:5:16: expected int, found \"lots\"",
          "use.yaml:2:15: template file \"templates/broken.yaml\" has errors",
          "use.yaml:3:15: template file \"templates/broken.yaml\" has errors"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text =
            std::string("objects:\n  - template: ") + c.file + "\n  - template: " + c.file + "\n";
        const LoadResult result = LoadSceneFromString(scene(), text, "use.yaml");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(scene().rootCount(), 0u);

        std::string error;
        // Asking for the template directly after the failed load must fail again and not hand out
        // something half built. The text returned is the first error, the cause inside the
        // template.
        EXPECT_EQ(LoadTemplate(scene(), c.file, error), nullptr);
        EXPECT_EQ(error, c.errors[0]);
    }
}

// A scene, a template it uses and one that uses in turn, with notes (assets) in both: written
// to a directory of their own so a test can change them after they were read ahead.
class ReadAheadTest : public SceneLoaderTest {
protected:
    // A static method of the same name hides the base's, so the base setup is called explicitly.
    // It has to come first, because it registers the plain ReadNote and the counting loader must
    // replace that.
    static void SetUpTestSuite() {
        SceneLoaderTest::SetUpTestSuite();
        // Notes read ahead count their loads, on whatever thread.
        Assets::RegisterLoader(LoaderNote::kAssetKind,
                               [](const std::string& file, std::string& error) {
                                   // May run on several threads at once, hence the atomic
                                   // counters. Comparing thread ids tells a note loaded ahead from
                                   // one that LoadScene had to load itself.
                                   ++loads_;
                                   if (std::this_thread::get_id() != mainThread_) ++loadsAside_;
                                   return ReadNote(file, error);
                               },
                               {".txt"});
    }
    // The loader table is shared by the process, so the plain loader is put back for suites that
    // run afterwards.
    static void TearDownTestSuite() { Assets::RegisterLoader(LoaderNote::kAssetKind, ReadNote); }
    // Writes a good set of files each time it is called. ErrorsReadAheadComeOutAsWithoutIt relies
    // on that and calls it again between cases to undo the damage of the one before.
    void SetUp() override {
        SceneLoaderTest::SetUp();
        // A directory per test and process: tests run side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 std::string("_") + std::to_string(::getpid());
        // The directory is static while fixtures are not, so its name tells whether it belongs to
        // the current test. A second SetUp in the same test finds the name and does not add the
        // search path again.
        if (dir_.empty() || dir_.find(name) == std::string::npos) {
            dir_ = ::testing::TempDir() + "read_ahead_" + name + "/";
            std::filesystem::create_directories(dir_ + "ahead");
            Assets::AddSearchPath(dir_);
        }
        // The files form the tree Root, Part, Leaf, Leaf. The leaf template is used twice on
        // purpose, to show that neither it nor its note is loaded once per use.
        Write("scene.yaml",
              "objects:\n"
              "  - name: Root\n"
              "    components: [{type: LoaderProbe, count: 1, note: ahead/root.txt}]\n"
              "    children: [{template: ahead/part.yaml}]\n");
        Write("ahead/part.yaml",
              "objects:\n"
              "  - name: Part\n"
              "    components: [{type: LoaderProbe, count: 2}]\n"
              "    children: [{template: ahead/leaf.yaml}, {template: ahead/leaf.yaml}]\n");
        Write("ahead/leaf.yaml", Leaf("3"));
        Write("ahead/root.txt", "root note");
        Write("ahead/leaf.txt", "leaf note");
        loads_ = 0;
        loadsAside_ = 0;
    }
    // Takes the count as text, not as a number, so that a test can also write an invalid one such
    // as "lots".
    static std::string Leaf(const std::string& count) {
        return "objects:\n"
               "  - name: Leaf\n"
               "    components: [{type: LoaderProbe, count: " +
               count + ", note: ahead/leaf.txt}]\n";
    }
    // The stream is a temporary, destroyed at the end of the statement. The file is therefore
    // flushed and closed before the method returns and a load can read it at once.
    static void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir_ + file, std::ios::trunc) << text;
    }

    // Holds plain copies of what was loaded, because the application and its objects are gone when
    // Load returns.
    struct Loaded {
        bool ok = false;
        std::vector<std::string> errors;
        // Every object as "name count note", in tree order.
        std::vector<std::string> tree;
    };
    // Loads scene.yaml into a scene of its own, read ahead first or not; `between` runs after
    // the read-ahead has started.
    static Loaded Load(bool ahead, const std::function<void()>& between = {}) {
        // Without this, notes from an earlier Load could be served from the cache. The second load
        // would then read nothing and the counters would say nothing about the read-ahead.
        Assets::ClearCache();
        Application app;
        // Takes a file name and no scene. Its result is not used here: the LoadScene call below
        // gives the same name and is expected to pick up what was prepared.
        if (ahead) PrefetchScene("scene.yaml");
        if (between) between();
        const LoadResult result = LoadScene(app.scene(), "scene.yaml");
        Loaded loaded{result.ok, result.errors, {}};
        // A lambda cannot call itself by name, so it is stored in a std::function and captured by
        // reference. It visits parents before children.
        const std::function<void(const SceneObject&)> walk = [&](const SceneObject& object) {
            const auto* probe = object.GetComponent<LoaderProbe>();
            // An object without a probe shows as -1 and a missing note as "-", so Part, which has
            // a count but no note, reads "Part 2 -".
            loaded.tree.push_back(object.name() + " " + std::to_string(probe ? probe->count : -1) +
                                  " " + (probe && probe->note ? probe->note->text : "-"));
            for (std::size_t i = 0; i < object.childCount(); ++i) walk(object.child(i));
        };
        for (std::size_t i = 0; i < app.scene().rootCount(); ++i) walk(app.scene().root(i));
        return loaded;
    }

    static std::string dir_;
    static std::atomic<int> loads_;
    // Loads on another thread than the test's.
    static std::atomic<int> loadsAside_;
    // Set during static initialisation, which runs on the thread that later enters main and runs
    // the tests.
    static std::thread::id mainThread_;
};
std::string ReadAheadTest::dir_;
std::atomic<int> ReadAheadTest::loads_{0};
std::atomic<int> ReadAheadTest::loadsAside_{0};
std::thread::id ReadAheadTest::mainThread_ = std::this_thread::get_id();

// The plain load comes first and serves as the reference for the tree, and it shows that without
// read-ahead the notes load on the test's own thread.
TEST_F(ReadAheadTest, BuildsWhatALoadWithoutItBuildsAndReadsEachFileOnce) {
    const Loaded plain = Load(false);
    EXPECT_EQ(loadsAside_, 0);
    // Load clears the asset cache but not the counters, so the two notes of the plain load have to
    // be taken out here.
    loads_ = 0;
    const Loaded ahead = Load(true);
    ASSERT_TRUE(ahead.ok) << Lines(ahead.errors);
    EXPECT_THAT(ahead.tree, ElementsAre("Root 1 root note", "Part 2 -", "Leaf 3 leaf note",
                                        "Leaf 3 leaf note"));
    EXPECT_EQ(ahead.tree, plain.tree);
    // Two notes, root.txt and leaf.txt, although two leaves use the second. With the next line it
    // also says that both were loaded aside, which leaves no note for LoadScene to load itself.
    EXPECT_EQ(loads_, 2);
    EXPECT_EQ(loadsAside_, 2);
}

// Damages one file per case and loads with and without read-ahead. The plain load supplies the
// expected errors, so this test holds whatever their wording is. It fails if reading ahead drops,
// repeats or reorders them.
TEST_F(ReadAheadTest, ErrorsReadAheadComeOutAsWithoutIt) {
    struct Case {
        const char* name;
        std::string file;
        std::string text;
    };
    const Case cases[] = {
        {"syntax error in a template", "ahead/leaf.yaml", "objects:\n  - name: [Leaf\n"},
        {"wrong value in a template", "ahead/leaf.yaml", Leaf("lots")},
        {"missing template", "ahead/part.yaml",
         "objects:\n  - name: Part\n    children: [{template: ahead/none.yaml}]\n"},
        {"missing note", "ahead/leaf.yaml",
         "objects:\n  - name: Leaf\n    components: [{type: LoaderProbe, note: none.txt}]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the files the previous case overwrote, so each case has a single fault.
        SetUp();
        Write(c.file, c.text);
        const Loaded plain = Load(false);
        const Loaded ahead = Load(true);
        EXPECT_FALSE(ahead.ok);
        EXPECT_FALSE(ahead.errors.empty());
        EXPECT_EQ(ahead.errors, plain.errors);
        // Root is sound in each of these cases, yet it must not remain when something below it
        // fails.
        EXPECT_TRUE(ahead.tree.empty());
    }
}

TEST_F(ReadAheadTest, AFileChangedAfterItWasReadAheadLoadsAsItNowStands) {
    const Loaded loaded = Load(true, [] {
        // Wait for the read-ahead of the leaf, then change it.
        for (int i = 0; i < 200 && loads_ < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Replaces "3" with "4", so the file keeps its length and its size alone cannot reveal the
        // change.
        Write("ahead/leaf.yaml", Leaf("4"));
    });
    ASSERT_TRUE(loaded.ok) << Lines(loaded.errors);
    // Both leaves have to show 4. A 3 would mean that the text read ahead was used although the
    // file had changed since.
    EXPECT_THAT(loaded.tree, ElementsAre("Root 1 root note", "Part 2 -", "Leaf 4 leaf note",
                                         "Leaf 4 leaf note"));
}

TEST_F(SceneLoaderTest, MissingFilesAreReported) {
    const LoadResult scene1 = LoadScene(scene(), "scenes/none.yaml");
    EXPECT_FALSE(scene1.ok);
    // There is no text to point into, so the message carries the file name without a line and
    // column.
    EXPECT_THAT(scene1.errors, ElementsAre("scenes/none.yaml: scene file not found"));
    std::string error;
    EXPECT_EQ(LoadTemplate(scene(), "templates/none.yaml", error), nullptr);
    // Asked for directly, a missing template is reported without a position. When a scene names
    // it, the same words follow the place of use, as in the bad file cases.
    EXPECT_EQ(error, "template file \"templates/none.yaml\" not found");
}

}  // namespace
}  // namespace platform
