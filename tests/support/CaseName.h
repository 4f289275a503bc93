#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testsupport {

// A test name from a case's readable label: letters and digits kept, anything else folded
// into one '_', so CTest lists the same plain names on every run.
inline std::string CaseLabel(std::string_view label) {
    std::string name;
    for (char c : label) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "case" : name;
}

// Pass as the last argument of INSTANTIATE_TEST_SUITE_P for cases with a `name` member.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseLabel(info.param.name);
    }
};

}  // namespace testsupport
