#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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

// An empty directory for the current test's stored settings, named by its suite and test so
// that no test starts from another's store.
inline std::string FreshDataDirectory(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const std::string directory = ::testing::TempDir() + name;
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

}  // namespace testsupport
