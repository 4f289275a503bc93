#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Runtime.h"

namespace testsupport {

// `prefix` followed by the running test's suite and name: CTest runs tests side by side, so
// two tests must never share a store.
inline std::string TestDirectoryName(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return prefix;
    std::string name = prefix + info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name;
}

// A runtime without window or sound whose stored settings live below the test temporary
// directory, in a directory of the running test's own.
inline platform::RuntimeOptions HeadlessOptions(const std::string& name) {
    platform::RuntimeOptions options;
    options.headless = true;
    options.dataDirectory = ::testing::TempDir() + TestDirectoryName(name + "_");
    return options;
}

// An empty directory for the current test's stored settings, named by its suite and test so
// that no test starts from another's store.
inline std::string FreshDataDirectory(const std::string& prefix) {
    const std::string directory = ::testing::TempDir() + TestDirectoryName(prefix);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

}  // namespace testsupport
