#pragma once

#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace testsupport {

// Each axis of `actual` within `tolerance` of `expected`, a failing axis named.
inline void ExpectNear(const platform::Vector3& actual, const platform::Vector3& expected,
                       float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

}  // namespace testsupport
