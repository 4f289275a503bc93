#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/GameTypes.h"
#include "platform/core/TypeInfo.h"

namespace {

// Every type a game file registers with TB_REGISTER_TYPE, read from the sources themselves,
// so a file the linker dropped (nothing else refers to it) shows up as a missing type.
std::vector<std::string> TypesRegisteredInSources() {
    namespace fs = std::filesystem;
    const fs::path src = TB_SOURCE_DIR;
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string top = relative.begin()->string();
        if (top == "platform" || top == "app" || entry.path().extension() != ".cpp") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string body = text.str();
        const std::string macro = "TB_REGISTER_TYPE(";
        for (auto at = body.find(macro); at != std::string::npos; at = body.find(macro, at)) {
            at += macro.size();
            names.push_back(body.substr(at, body.find(')', at) - at));
        }
    }
    return names;
}

}  // namespace

TEST(GameRegistration, EveryTypeRegisteredInItsOwnFileReachesTheRegistry) {
    ASSERT_TRUE(game::RegisterGameTypes());
    const auto names = TypesRegisteredInSources();
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        const platform::TypeInfo* type = platform::TypeRegistry::Instance().Find(name);
        EXPECT_NE(type, nullptr) << name << " is registered in its file but not in the game";
    }
}
