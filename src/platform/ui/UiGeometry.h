#pragma once

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace platform {

// Where a text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Wrap breaks lines at the rectangle's width; Overflow lets them run past it.
enum class HorizontalWrap { Wrap, Overflow };
// Truncate drops the lines that do not fit the rectangle's height; Overflow keeps them.
enum class VerticalOverflow { Truncate, Overflow };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::string_view kTypeName = "TextAlignment";
    static const std::array<std::pair<std::string_view, TextAlignment>, 9>& Get();
};
template <>
struct EnumNames<HorizontalWrap> {
    static constexpr std::string_view kTypeName = "HorizontalWrap";
    static const std::array<std::pair<std::string_view, HorizontalWrap>, 2>& Get();
};
template <>
struct EnumNames<VerticalOverflow> {
    static constexpr std::string_view kTypeName = "VerticalOverflow";
    static const std::array<std::pair<std::string_view, VerticalOverflow>, 2>& Get();
};

}  // namespace platform
