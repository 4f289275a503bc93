#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

class InputFieldEvent : public WiredEvent<std::string> {};

// Which characters an input field takes. Standard: any printable character. IntegerNumber:
// digits, a '-' only in front. DecimalNumber: the same plus one '.'. Alphanumeric: ASCII
// letters and digits. Name: letters, single spaces and one apostrophe between words; each
// word starts upper case and goes on lower case (ASCII letters are recased).
enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name };
template <>
struct EnumNames<InputContentType> {
    static constexpr std::string_view kTypeName = "InputContentType";
    static const std::array<std::pair<std::string_view, InputContentType>, 5>& Get();
};

// A one-line text entry.
//
// - A press on it (interactable) selects and focuses it; ActivateInputField does the same
//   from code. Focus asks for the on-screen keyboard (Input::StartTextInput).
// - While focused, typed characters are appended (those `contentType` refuses and those
//   beyond `characterLimit` code points, 0 for no limit, are dropped), Backspace removes the
//   last one, each change raising onValueChanged(text). The caret is always at the end.
// - Return, a press elsewhere (the field loses the selection), DeactivateInputField, or the
//   field being disabled end the edit: the keyboard is released and onEndEdit(text) is
//   raised. Ending an edit that is not open raises nothing.
// - `textComponent` shows the text (with a blinking caret while focused); `placeholder` is
//   enabled exactly while the text is empty.
// - SetText applies the same character rules and raises onValueChanged when the text
//   changes; setting the text it has does not.
class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    static constexpr std::string_view kTypeName = "InputField";
    static void Reflect(TypeBuilder<InputField>& t);

    std::string text;
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputFieldEvent onValueChanged;
    InputFieldEvent onEndEdit;

    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    void ActivateInputField();
    void DeactivateInputField();
    bool isFocused() const { return focused_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view typed) override;

    // `value` with the character rules of `type` and `limit` applied, as if typed one by one.
    static std::string Filter(std::string_view value, InputContentType type, int limit);

private:
    void Show();

    bool focused_ = false;
    double focusTime_ = 0.0;
};

}  // namespace platform
