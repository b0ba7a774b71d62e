#include "core/util/PlatformIdGetter.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace game;

TEST(PlatformIdGetterTest, IsAGuidTextWithFourDashes) {
    const std::string_view id = PlatformIdGetter::Get();
    ASSERT_EQ(id.size(), 36u);
    for (size_t i = 0; i < id.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(id[i], '-') << i;
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i]))) << i;
    }
    EXPECT_EQ(PlatformIdGetter::Get(), id) << "fixed for the build";
}
