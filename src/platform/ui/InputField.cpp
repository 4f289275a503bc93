/*
 * Edits one line of UTF-8 text under per-type character rules. Typed input and whole strings both
 * pass through Append, which checks the limit, lets Accept refuse or recase the character, and
 * encodes the result. ActivateInputField and DeactivateInputField open and close the edit, with
 * focused_ guarding against doing either twice. Show pushes the state to the text and placeholder
 * components and runs after each change and again every LateUpdate.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {

const std::array<std::pair<std::string_view, InputContentType>, 5>&
EnumNames<InputContentType>::Get() {
    static constexpr std::array<std::pair<std::string_view, InputContentType>, 5> kNames{{
        {"Standard", InputContentType::Standard},
        {"IntegerNumber", InputContentType::IntegerNumber},
        {"DecimalNumber", InputContentType::DecimalNumber},
        {"Alphanumeric", InputContentType::Alphanumeric},
        {"Name", InputContentType::Name},
    }};
    return kNames;
}

namespace {

// Refused characters; also what malformed UTF-8 decodes to.
constexpr char32_t kInvalid = 0xFFFD;

// Writes one code point as one to four UTF-8 bytes. For example 0xE9 takes the second branch and
// becomes 0xC3 0xA9.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter uses up one
// character of the limit.
std::size_t CodePoints(std::string_view s) {
    std::size_t count = 0;
    for (const char c : s) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return count;
}

// Strips continuation bytes from the end until the lead byte has gone too, so a multi-byte
// character is removed whole. An empty string is left alone.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const bool lead = (static_cast<unsigned char>(s.back()) & 0xC0u) != 0x80u;
        s.pop_back();
        if (lead) break;
    }
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Letters beyond ASCII are taken as they come.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || c >= 0xC0;
}

// The character to append to `text`, or kInvalid when the rules refuse it.
char32_t Accept(const std::string& text, char32_t c, InputContentType type) {
    if (c < 0x20 || c == 0x7F || c == kInvalid) return kInvalid;
    // This is the last byte, not the last character. That is enough for the tests below, since a
    // space or an apostrophe never occurs inside a multi-byte UTF-8 sequence.
    const char last = text.empty() ? '\0' : text.back();
    switch (type) {
        case InputContentType::Standard:
            return c;
        case InputContentType::IntegerNumber:
            if (IsDigit(c) || (c == '-' && text.empty())) return c;
            return kInvalid;
        case InputContentType::DecimalNumber:
            if (IsDigit(c) || (c == '-' && text.empty())) return c;
            if (c == '.' && text.find('.') == std::string::npos) return c;
            return kInvalid;
        case InputContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c) ? c : kInvalid;
        case InputContentType::Name:
            if (IsLetter(c)) {
                const bool wordStart = text.empty() || last == ' ';
                if (wordStart && c >= 'a' && c <= 'z') return c - 'a' + 'A';
                // A letter right after an apostrophe keeps the case it was typed in: "o'Brien"
                // becomes "O'Brien", while "anNA" becomes "Anna".
                if (!wordStart && last != '\'' && c >= 'A' && c <= 'Z') return c - 'A' + 'a';
                return c;
            }
            if (c == ' ') return !text.empty() && last != ' ' && last != '\'' ? c : kInvalid;
            if (c == '\'') {
                const bool afterLetter = !text.empty() && last != ' ' && last != '\'';
                // The search covers the whole text, so a second apostrophe is refused even in a
                // later word.
                return afterLetter && text.find('\'') == std::string::npos ? c : kInvalid;
            }
            return kInvalid;
    }
    return kInvalid;
}

// Returns false and leaves the text untouched when the character is refused or the limit is
// reached. A limit of zero or less means none.
bool Append(std::string& text, char32_t c, InputContentType type, int limit) {
    if (limit > 0 && CodePoints(text) >= static_cast<std::size_t>(limit)) return false;
    const char32_t accepted = Accept(text, c, type);
    if (accepted == kInvalid) return false;
    Encode(accepted, text);
    return true;
}

constexpr double kCaretHalfPeriod = 0.5;

}  // namespace

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Inherit<Selectable>()
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Operation("SetText", &InputField::SetText)
        .Operation("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .Operation("ActivateInputField", &InputField::ActivateInputField)
        .Operation("DeactivateInputField", &InputField::DeactivateInputField);
}

// Each character is judged against what has been accepted so far, not against the raw input: for
// IntegerNumber "a-5" gives "-5", because the dropped letter leaves the text empty when the minus
// arrives.
std::string InputField::Filter(std::string_view value, InputContentType type, int limit) {
    std::string out;
    for (std::size_t at = 0; at < value.size();)
        Append(out, text::NextCodepoint(value, at), type, limit);
    return out;
}

void InputField::SetText(std::string value) {
    std::string filtered = Filter(value, contentType, characterLimit);
    // The comparison uses the filtered value, so setting "12a" on an integer field that holds "12"
    // raises nothing.
    if (filtered == text) return;
    text = std::move(filtered);
    Show();
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Filter(value, contentType, characterLimit);
    Show();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    UiEventSystem* events = UiEventSystem::Current();
    if (events && events->selected() != &object()) {
        // Selecting ends the edit of the field selected before; OnSelect comes back here.
        events->SetSelected(&object());
        // The nested call made through OnSelect may already have opened the edit; going on would
        // start text input a second time.
        if (focused_) return;
    }
    if (focused_) return;
    focused_ = true;
    // Blinking is measured from here, so the caret is visible as soon as the field gains focus.
    focusTime_ = Time::realtimeSinceStartup();
    Input::StartTextInput();
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event is raised, so a listener that calls this method again returns at
    // the guard and onEndEdit is not raised twice.
    focused_ = false;
    Input::StopTextInput();
    Show();
    onEndEdit.Invoke(text);
}

void InputField::Show() {
    if (Text* shown = textComponent.get()) {
        // Visible for the first half of each one-second cycle: shown 0.3 s after focus, hidden at
        // 0.7 s, shown again at 1.2 s.
        const bool caret = focused_ && std::fmod(Time::realtimeSinceStartup() - focusTime_,
                                                 2.0 * kCaretHalfPeriod) < kCaretHalfPeriod;
        if (shown->text != text) shown->text = text;
        shown->SetCaret(caret);
    }
    if (Graphic* hint = placeholder.get()) {
        if (hint->enabled() != text.empty()) hint->SetEnabled(text.empty());
    }
}

void InputField::Awake() {
    // Brings the initial text under the character rules without raising onValueChanged.
    text = Filter(text, contentType, characterLimit);
    Show();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Advances the blink and picks up direct writes to `text`, which are shown as they are,
    // without filtering or an event.
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnTextInput(std::string_view typed) {
    // Focus is tested for each character because Return or a listener can end the edit midway:
    // with "ab\ncd" the "cd" is dropped unless a listener focuses the field again.
    for (std::size_t at = 0; at < typed.size() && focused_;) {
        const char32_t c = text::NextCodepoint(typed, at);
        if (c == '\b') {
            if (text.empty()) continue;
            PopCodePoint(text);
        } else if (c == '\n' || c == '\r') {
            DeactivateInputField();
            continue;
        } else if (!Append(text, c, contentType, characterLimit)) {
            continue;
        }
        Show();
        onValueChanged.Invoke(text);
    }
}

}  // namespace platform
