#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A text label: UTF-8 `text` in `font` (none: DejaVu Sans) at `fontSize` reference pixels,
// placed in its rectangle by `alignment`. `horizontalOverflow` Wrap breaks lines between words
// to fit the width (a word wider than the line is broken between characters; '\n' always
// breaks); `verticalOverflow` Truncate drops the lines that do not fit the height, keeping at
// least the first.
class Text : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Text";
    static void Reflect(TypeBuilder<Text>& t);

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;

    void SetText(std::string value) { text = std::move(value); }
    // An insertion bar after the last character (input fields); not scene data.
    bool caret() const { return caret_; }
    void SetCaret(bool shown) { caret_ = shown; }

    void Draw(const UiPlacement& placement, UiDrawList& list) const override;

private:
    bool caret_ = false;
};

}  // namespace platform
