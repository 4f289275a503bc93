#pragma once

#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "table/TableFixture.h"

namespace game::testing {

inline const platform::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline const platform::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline const platform::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline const platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A table whose controller never starts a game on its own: the tests call the game's
// broadcasts themselves.
class LightsFixture : public TableFixture {
protected:
    void SetUp() override {
        RunFrame();
        pinball->CancelInvoke();
    }

    static platform::MeshRenderer* AddMesh(platform::SceneObject& holder) {
        auto* mesh = holder.AddComponent<platform::MeshRenderer>();
        mesh->SetSharedMaterial(platform::Material::Create("Standard"));
        return mesh;
    }

    // An object under the table with a renderer of its own.
    platform::SceneObject& MakeLit(const std::string& name) {
        platform::SceneObject& holder = runtime_.scene().CreateObject(name, table);
        AddMesh(holder);
        return holder;
    }

    // A collider to hand to trigger hooks, as a ball would be.
    platform::Collider& Visitor() {
        if (!visitor_) {
            visitor_ =
                runtime_.scene().CreateObject("Visitor").AddComponent<platform::SphereCollider>();
        }
        return *visitor_;
    }

    // Run until `done` or `seconds` pass; true when done.
    template <class Done>
    bool RunUntil(float seconds, Done done) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            RunFrame();
        }
        return done();
    }

    // Scaled seconds at which `state` changes, sampled after each frame for `seconds`, measured
    // from now.
    template <class State>
    std::vector<double> ChangeTimes(float seconds, State state) {
        std::vector<double> changes;
        const double start = platform::Time::time();
        bool last = state();
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            RunFrame();
            const bool now = state();
            if (now != last) changes.push_back(platform::Time::time() - start);
            last = now;
        }
        return changes;
    }

private:
    platform::SphereCollider* visitor_ = nullptr;
};

// One frame's slack on a time measured in whole frames.
inline constexpr double kFrame = 1.0 / 60.0 + 1e-4;

}  // namespace game::testing
