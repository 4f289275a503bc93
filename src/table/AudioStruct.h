#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/SceneObject.h"

namespace game {

// One entry of the table's voice list: a key and its clip.
struct AudioStruct {
    static constexpr std::string_view kTypeName = "AudioStruct";
    static void Reflect(platform::TypeBuilder<AudioStruct>& t) {
        t.Field("key", &AudioStruct::key).Field("audio", &AudioStruct::audio);
    }

    std::string key;
    std::shared_ptr<platform::AudioClip> audio;
};

}  // namespace game
