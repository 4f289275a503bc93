#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Runtime.h"

namespace testsupport {

// A runtime without window or sound whose stored settings live in `name` below the test
// temporary directory.
inline platform::RuntimeOptions HeadlessOptions(const std::string& name) {
    platform::RuntimeOptions options;
    options.headless = true;
    options.dataDirectory = ::testing::TempDir() + name;
    return options;
}

}  // namespace testsupport
