/*
 * Feeds operating system names to DeviceKindOf and checks the DeviceKind it answers, one gtest
 * case for each row of the table at the end.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/Device.h"
#include "support/CaseName.h"

namespace platform {
namespace {

struct DeviceCase {
    std::string name;
    DeviceKind kind;
    // gtest finds this through argument-dependent lookup, so a failure prints the system name
    // instead of the raw bytes of the struct.
    friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceKindTest : public ::testing::TestWithParam<DeviceCase> {};

// Phones and tablets are handheld; every computer is not, touch screen or not.
TEST_P(DeviceKindTest, FollowsTheSystemName) {
    EXPECT_EQ(DeviceKindOf(GetParam().name), GetParam().kind);
}

// The Unknown row pins the fallback: a name that matches no handheld system counts as a Computer.
INSTANTIATE_TEST_SUITE_P(Systems, DeviceKindTest,
                         ::testing::Values(DeviceCase{"Android", DeviceKind::Handheld},
                                           DeviceCase{"iOS", DeviceKind::Handheld},
                                           DeviceCase{"Linux", DeviceKind::Computer},
                                           DeviceCase{"Windows", DeviceKind::Computer},
                                           DeviceCase{"Mac OS X", DeviceKind::Computer},
                                           DeviceCase{"Unknown", DeviceKind::Computer}),
                         testsupport::CaseName());

}  // namespace
}  // namespace platform
