#include "core/math/CurveUtils.h"

#include <gtest/gtest.h>

using namespace game;

TEST(CurveUtilsTest, CurvesStartAndEndWhereTheirShapeSays) {
    struct Case {
        float t, easeIn, gaussian, pulse;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.5f, 0.5f, 1.0f, 0.6545085f},  // the pulse peaks later than the middle
        {1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CurveUtils::EaseIn(c.t), c.easeIn, 1e-5f) << c.t;
        EXPECT_NEAR(CurveUtils::Gaussian(c.t), c.gaussian, 1e-5f) << c.t;
        EXPECT_NEAR(CurveUtils::Pulse(c.t), c.pulse, 1e-5f) << c.t;
    }
    EXPECT_NEAR(CurveUtils::Pulse(0.5f, 0.0f), 1.0f, 1e-6f) << "no hardness is the plain bell";
}
