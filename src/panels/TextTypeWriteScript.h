#pragma once

#include <string>
#include <string_view>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {

// Types a text into a label one character every 0.03 s of scaled time, after an optional
// delay. Characters are whole UTF-8 code points, so the label never shows half a letter.
class TextTypeWriteScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TextTypeWriteScript";
    static void Reflect(platform::TypeBuilder<TextTypeWriteScript>& t);

    platform::Ref<platform::Text> textBox;
    bool enableDelay = false;
    float delay = 0.0f;

    void SetText(const std::string& value);
    void StartAnimateText();
    void StopAnimateText();

    const std::string& fullText() const { return _text; }

private:
    platform::Routine AnimateText();

    std::string _text;
};

}  // namespace game
