#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsTypes.h"

namespace game::testing {

// A short silent clip: the silent backend records every play of it.
inline std::shared_ptr<platform::AudioClip> MakeClip(const std::string& name) {
    std::string error;
    return platform::AudioClip::Create(name, 22050, 1, std::vector<std::int16_t>(2205), error);
}

// A sound source on its own child object called `name`, so that plays tell their sources apart.
inline platform::AudioSource* AddSound(platform::SceneObject& parent, const std::string& name) {
    platform::SceneObject& holder = parent.scene().CreateObject(name, &parent);
    auto* source = holder.AddComponent<platform::AudioSource>();
    source->clip = MakeClip(name);
    return source;
}

// When each recorded play of the source on the object called `source` started.
inline std::vector<double> PlayTimesOf(std::string_view source) {
    std::vector<double> times;
    for (const platform::PlayRecord& play : platform::Audio::RecordedPlays()) {
        if (play.source == source) times.push_back(play.time);
    }
    return times;
}

inline int PlaysOf(std::string_view source) {
    return static_cast<int>(PlayTimesOf(source).size());
}

// The contact a physics step would report to a component touched by `body`.
inline platform::Collision ContactWith(platform::Collider* collider, platform::Rigidbody* body) {
    platform::Collision collision;
    collision.collider = collider;
    collision.rigidbody = body;
    return collision;
}

}  // namespace game::testing
