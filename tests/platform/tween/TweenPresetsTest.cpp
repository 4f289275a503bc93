/*
 * Tests tweens that are described as data, stored on a TweenPresets component and started by name.
 * The fixture puts two presets on one object, and the tests start them through the static call,
 * the component, a message or a reference, then run frames and look at the transform. Failed
 * lookups must log and start nothing. The last tests skip the scene and read a TweenPreset from a
 * hand-built data tree, with a context that collects the errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenPresets.h"
#include "platform/tween/TweenService.h"

namespace platform {
namespace {

// A power of two, so a duration of 4 * kFrame is reached after exactly four frames with no
// rounding left over.
constexpr float kFrame = 1.0f / 64.0f;

class CompletionProbe : public Component {
public:
    static constexpr std::string_view kTypeName = "CompletionProbe";
    static void Reflect(TypeBuilder<CompletionProbe>& t) {
        t.Operation("OnAnimationComplete", &CompletionProbe::OnAnimationComplete);
    }
    void OnAnimationComplete() { ++completions; }
    int completions = 0;
};

class TweenPresetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTweenTypes();
        // The rest scale equals the target of resetZ, so a test has to change the scale first to
        // see that preset do anything.
        plunger.transform().SetLocalScale({1.0f, 1.0f, 1.5f});
        TweenPreset reset;
        reset.name = "resetZ";
        reset.kind = TweenKind::Scale;
        reset.vector = {1.0f, 1.0f, 1.5f};
        reset.duration = 4 * kFrame;
        reset.easing = EaseType::easeOutBack;
        reset.onComplete = "OnAnimationComplete";
        TweenPreset sink;
        sink.name = "down";
        sink.kind = TweenKind::Move;
        sink.mode = TweenMode::By;
        sink.vector = {0.0f, -0.5f, 0.0f};
        sink.duration = 2 * kFrame;
        presets->presets = {reset, sink};
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.RunFrame(kFrame);
    }

    // Declaration order matters: the service, object and components below are obtained from app,
    // so it must be constructed first. They all exist before SetUp fills in the presets.
    Application app;
    TweenService& service = app.AddService<TweenService>();
    SceneObject& plunger = app.scene().CreateObject("Plunger");
    TweenPresets* presets = plunger.AddComponent<TweenPresets>();
    CompletionProbe* probe = plunger.AddComponent<CompletionProbe>();
};

TEST_F(TweenPresetsTest, PresetByNameBringsTheScaleBackToRest) {
    plunger.transform().SetLocalScale({1.0f, 1.0f, 0.4f});
    EXPECT_TRUE(Tween::PlayPreset(plunger, "resetZ"));
    Frames(2);
    // easeOutBack overshoots, so halfway the scale is already past its target: 0.4 + 1.1 * 1.0877
    // is about 1.596. Only the last frame lands on 1.5.
    EXPECT_NE(plunger.transform().localScale().z, 1.5f);
    EXPECT_EQ(probe->completions, 0);
    Frames(2);
    EXPECT_EQ(plunger.transform().localScale(), Vector3(1.0f, 1.0f, 1.5f));
    EXPECT_EQ(probe->completions, 1);
}

TEST_F(TweenPresetsTest, PresetsMoveByFromWhereTheObjectIsWhenPlayed) {
    plunger.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    presets->Play("down");
    Frames(2);
    // The offset applies to the position at the time of this call, not at the first one: y goes
    // from 1 to 0.5, and then from 0.5 to 0.
    presets->Play("down");
    Frames(2);
    EXPECT_EQ(plunger.transform().localPosition(), Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(TweenPresetsTest, PlayByNameWorksAsACallByName) {
    // The sender knows neither the component type nor its header; the operation name and one
    // string argument are enough to reach Play.
    plunger.SendMessage("Play", Arg(std::string("down")));
    Frames(2);
    EXPECT_EQ(plunger.transform().localPosition(), Vector3(0.0f, -0.5f, 0.0f));
}

TEST_F(TweenPresetsTest, UnknownPresetLogsAnErrorNamingObjectAndPreset) {
    SceneObject& table = app.scene().CreateObject("Table");
    SceneObject& gate = app.scene().CreateObject("Gate", &table);
    gate.AddComponent<TweenPresets>();
    LogCapture log;
    EXPECT_FALSE(Tween::PlayPreset(plunger, "resetY"));
    EXPECT_FALSE(Tween::PlayPreset(gate, "close"));
    // A reference with neither object nor name must fail in the same way, and it accounts for the
    // third error counted below.
    EXPECT_FALSE(TweenPresetRef{}.Play());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No tween preset \"resetY\" on \"Plunger\""));
    // A nested object is named by its path from the root, which tells apart objects that share a
    // name.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No tween preset \"close\" on \"Table/Gate\""));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FALSE(Tween::IsTweening(plunger));
}

TEST_F(TweenPresetsTest, ReferenceFindsThePresetOnAnotherObject) {
    TweenPresetRef ref{.object = &plunger, .name = "down"};
    EXPECT_TRUE(ref.Play());
    EXPECT_TRUE(Tween::IsTweening(plunger));
}

TEST_F(TweenPresetsTest, ClonesCarryTheirPresets) {
    SceneObject& copy = app.scene().Instantiate(plunger);
    copy.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    Tween::PlayPreset(copy, "down");
    Frames(2);
    // The clone starts at y = 2 and ends at 2 - 0.5 = 1.5, while the original stays put, so the
    // copied preset acts on its new owner.
    EXPECT_EQ(copy.transform().localPosition(), Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(plunger.transform().localPosition(), Vector3(0.0f));
}

// Reads records from hand-built scene data, as the scene loader does.
class RecordingContext : public LoadContext {
public:
    void Error(const DataMark&, std::string message) override { errors.push_back(message); }
    // The callback is dropped without being called, so object references in the data would stay
    // unresolved. The presets read here contain none.
    void ResolveObject(const DataNode&, std::function<std::string(SceneObject*)>) override {}
    std::shared_ptr<Asset> LoadAsset(std::string_view, const DataNode&) override { return nullptr; }
    // Type lookups go to the real registry, which is why a test that reads registered types by
    // name calls RegisterTweenTypes() first.
    const TypeInfo* FindType(std::string_view name) const override {
        return TypeRegistry::Instance().Find(name);
    }
    std::vector<std::string> errors;
};

DataNode Scalar(const std::string& text) {
    return DataNode::Scalar(text, {});
}

// Takes the entries by value so that nested nodes can be moved into the tree instead of copied.
DataNode Map(std::vector<std::pair<std::string, DataNode>> entries) {
    DataNode node;
    node.MakeMap();
    for (auto& [key, value] : entries) node.Insert(key, std::move(value));
    return node;
}

DataNode Sequence(std::vector<DataNode> items) {
    DataNode node;
    node.MakeSequence();
    for (auto& item : items) node.Append(std::move(item));
    return node;
}

TEST(TweenPresetDataTest, ReadsKindsModesCurvesAndLoopsByName) {
    RegisterTweenTypes();
    // Every leaf is text, so the read has to convert numbers, the boolean and the enum names
    // itself.
    const DataNode data = Map({{"name", Scalar("spin")},
                               {"kind", Scalar("Rotate")},
                               {"mode", Scalar("By")},
                               {"vector", Sequence({Scalar("0"), Scalar("90"), Scalar("0")})},
                               {"easing", Scalar("easeInOutBack")},
                               {"loop", Scalar("PingPong")},
                               {"realTime", Scalar("true")},
                               {"onComplete", Scalar("OnRotationComplete")}});
    TweenPreset preset;
    RecordingContext context;
    EXPECT_TRUE(FieldTraits<TweenPreset>::Read(preset, data, context));
    EXPECT_TRUE(context.errors.empty());
    EXPECT_EQ(preset.name, "spin");
    EXPECT_EQ(preset.kind, TweenKind::Rotate);
    EXPECT_EQ(preset.mode, TweenMode::By);
    EXPECT_EQ(preset.vector, Vector3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(preset.easing, EaseType::easeInOutBack);
    EXPECT_EQ(preset.loop, LoopType::PingPong);
    EXPECT_TRUE(preset.realTime);
    EXPECT_EQ(preset.onComplete, "OnRotationComplete");
}

TEST(TweenPresetDataTest, UnknownCurveNameIsAnError) {
    const DataNode data = Map({{"easing", Scalar("easeSideways")}});
    TweenPreset preset;
    RecordingContext context;
    EXPECT_FALSE(FieldTraits<TweenPreset>::Read(preset, data, context));
    ASSERT_EQ(context.errors.size(), 1u);
    // The message must name the enum type and also list valid choices, here represented by
    // easeOutBounce, so that a typing error can be corrected from the log alone.
    EXPECT_NE(context.errors[0].find("EaseType"), std::string::npos) << context.errors[0];
    EXPECT_NE(context.errors[0].find("easeOutBounce"), std::string::npos) << context.errors[0];
}

}  // namespace
}  // namespace platform
