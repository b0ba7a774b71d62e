// Test support for the maths types: readable GoogleTest output and
// comparisons with an explicit tolerance. Included by tests only.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

inline void PrintTo(Vector2 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vector3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Vector4 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    for (int r = 0; r < 4; ++r) {
        *os << (r == 0 ? "[" : " ");
        for (int c = 0; c < 4; ++c)
            *os << m(r, c) << (c < 3 ? ", " : "");
        *os << (r == 3 ? "]" : ";");
    }
}

namespace mathtest {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance) {
    if ((actual - expected).magnitude() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not within " << tolerance << " of "
           << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << ::testing::PrintToString(actual) << " differs from "
                   << ::testing::PrintToString(expected) << " at element " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

// Same rotation (q and -q alike) within tolerance degrees.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float toleranceDegrees) {
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is " << angle
                                         << " degrees from " << ::testing::PrintToString(expected);
}

}  // namespace mathtest
}  // namespace platform
