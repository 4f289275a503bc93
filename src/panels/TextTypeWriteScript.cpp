/*
 * Reveals a text in a label by setting ever longer prefixes of it from a routine. Lengths are
 * counted in code points and converted to bytes for each prefix.
 */
#include "panels/TextTypeWriteScript.h"

namespace game {

TB_REGISTER_TYPE(TextTypeWriteScript);

namespace {
// The byte length of the first `count` code points of `text` (continuation bytes follow their
// lead byte).
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Only lead bytes are counted, and the loop stops at the one after the last wanted code
        // point. For "né!" and a count of 2, the lead bytes at 0 and 1 are counted, byte 2 is
        // skipped and the "!" at 3 ends it: 3 bytes.
        if ((byte & 0xC0) != 0x80) {
            if (seen == count) break;
            ++seen;
        }
    }
    return at;
}

std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}
}  // namespace

void TextTypeWriteScript::Reflect(platform::TypeBuilder<TextTypeWriteScript>& t) {
    t.Field("textBox", &TextTypeWriteScript::textBox)
        .Field("enableDelay", &TextTypeWriteScript::enableDelay)
        .Field("delay", &TextTypeWriteScript::delay)
        .Operation("SetText", &TextTypeWriteScript::SetText)
        .Operation("StartAnimateText", &TextTypeWriteScript::StartAnimateText)
        .Operation("StopAnimateText", &TextTypeWriteScript::StopAnimateText);
}

void TextTypeWriteScript::SetText(const std::string& value) {
    // A routine still typing reads _text at each step, so it is stopped before the text changes.
    StopAllRoutines();
    _text = value;
    StartRoutine(AnimateText());
}

void TextTypeWriteScript::StartAnimateText() {
    StartRoutine(AnimateText());
}

void TextTypeWriteScript::StopAnimateText() {
    StopAllRoutines();
}

platform::Routine TextTypeWriteScript::AnimateText() {
    if (enableDelay && delay > 0.0f) co_await platform::WaitSeconds{delay};
    const std::size_t length = CodePoints(_text);
    // Starts with an empty prefix, which clears the label, and includes the full length: 4 code
    // points take 5 steps.
    for (std::size_t i = 0; i <= length; ++i) {
        if (textBox) textBox->SetText(_text.substr(0, PrefixBytes(_text, i)));
        co_await platform::WaitSeconds{0.03f};
    }
}

}  // namespace game
