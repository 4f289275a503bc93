/*
 * Registers two distinct types under one name and checks that the first keeps its entry while the
 * clash is recorded and logged. The order of the two TypeOf calls decides which type holds the
 * name.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace first {
struct Twin : Component {
    static constexpr std::string_view kTypeName = "RegistryTwin";
    static void Reflect(TypeBuilder<Twin>& t) { t.Field("speed", &Twin::speed); }
    float speed = 1.0f;
};
}  // namespace first

namespace second {
struct Twin : Component {
    static constexpr std::string_view kTypeName = "RegistryTwin";
    static void Reflect(TypeBuilder<Twin>& t) { t.Field("label", &Twin::label); }
    int padding = 0;
    std::string label;
};
}  // namespace second

TEST(TypeRegistry, SecondTypeUnderATakenNameIsAConflictNamingBothAndLeavesTheFirstIntact) {
    LogCapture log;
    const TypeInfo& held = TypeOf<first::Twin>();
    const TypeInfo& refused = TypeOf<second::Twin>();

    EXPECT_EQ(TypeRegistry::Instance().Find("RegistryTwin"), &held);
    EXPECT_NE(&held, &refused);
    // Still one field, so nothing from the refused type was merged into the entry.
    ASSERT_EQ(held.fields().size(), 1u);
    EXPECT_EQ(held.fields()[0]->name(), "speed");
    // Must stop the test if the list is empty, because back() needs an element.
    ASSERT_FALSE(TypeRegistry::Instance().conflicts().empty());
    const std::string& conflict = TypeRegistry::Instance().conflicts().back();
    // The registered names are identical, so the message has to give the C++ names to tell the two
    // types apart.
    EXPECT_NE(conflict.find("first::Twin"), std::string::npos) << conflict;
    EXPECT_NE(conflict.find("second::Twin"), std::string::npos) << conflict;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"RegistryTwin\" is registered by both"));
    EXPECT_FALSE(RegisterStartupTypes());
}
