/*
 * Supplies the tables that pair each text layout enumerator with its name, one EnumNames
 * specialisation per enum.
 */
#include "platform/ui/UiGeometry.h"

namespace platform {

const std::array<std::pair<std::string_view, TextAlignment>, 9>& EnumNames<TextAlignment>::Get() {
    // Static storage keeps the returned reference valid after the call. The length is part of the
    // type declared in the header, so a new enumerator needs both changed; with a larger length
    // but no new row, the last entry would be an empty name paired with the enumerator of value
    // zero.
    static constexpr std::array<std::pair<std::string_view, TextAlignment>, 9> kNames{{
        {"UpperLeft", TextAlignment::UpperLeft},
        {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},
        {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter},
        {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},
        {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight},
    }};
    return kNames;
}

const std::array<std::pair<std::string_view, HorizontalWrap>, 2>& EnumNames<HorizontalWrap>::Get() {
    static constexpr std::array<std::pair<std::string_view, HorizontalWrap>, 2> kNames{{
        {"Wrap", HorizontalWrap::Wrap},
        {"Overflow", HorizontalWrap::Overflow},
    }};
    return kNames;
}

const std::array<std::pair<std::string_view, VerticalOverflow>, 2>&
EnumNames<VerticalOverflow>::Get() {
    static constexpr std::array<std::pair<std::string_view, VerticalOverflow>, 2> kNames{{
        {"Truncate", VerticalOverflow::Truncate},
        {"Overflow", VerticalOverflow::Overflow},
    }};
    return kNames;
}

}  // namespace platform
