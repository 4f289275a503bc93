#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace platform::test {

// Built by appending: GCC 12 flags `"k" + std::to_string(i)` with a false -Wrestrict at -O3.
inline std::string Numbered(std::string_view prefix, long value) {
    std::string text(prefix);
    text += std::to_string(value);
    return text;
}

// What the probes saw, in order: "<object>.<hook>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Lines of the journal that start with `prefix`.
inline std::vector<std::string> JournalOf(std::string_view prefix) {
    std::vector<std::string> found;
    for (const std::string& line : Journal()) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

// Records every hook it receives, named after its object.
class Probe : public Component {
public:
    static constexpr std::string_view kTypeName = "Probe";
    static void Reflect(TypeBuilder<Probe>& t) {
        t.Operation("Ping", &Probe::Ping).Operation("Take", &Probe::Take);
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override {
        Note("FixedUpdate");
        fixedDelta = Time::deltaTime();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { Note("Ping"); }
    void Take(int value) { Note(Numbered("Take(", value) + ")"); }

    void Note(std::string_view what) {
        Journal().push_back(object().name() + "." + std::string(what));
    }

    float fixedDelta = 0.0f;
};

// Each test starts with an empty journal and a fresh application (time, scene).
class CoreTest : public ::testing::Test {
protected:
    CoreTest() { Journal().clear(); }
    ~CoreTest() override { Time::SetTimeScale(1.0f); }

    Scene& scene() { return app.scene(); }
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) app.RunFrame(seconds);
    }

    Application app;
};

}  // namespace platform::test
