#include "core/util/TypeName.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/object/Transform.h"

namespace {
struct Hidden {};
}  // namespace

namespace game::typename_test {
struct Lamp {};
template <class T>
struct Box {};
}  // namespace game::typename_test

using namespace game;

TEST(TypeNameTest, NamesLeaveOutEveryNamespace) {
    EXPECT_EQ(TypeNameOf<platform::Transform>(), "Transform");
    EXPECT_EQ(TypeNameOf<typename_test::Lamp>(), "Lamp");
    EXPECT_EQ(TypeNameOf<typename_test::Box<typename_test::Lamp>>(), "Box<Lamp>");
    EXPECT_EQ(TypeNameOf<int>(), "int");
    EXPECT_EQ(TypeNameOf<Hidden>(), "Hidden") << "an anonymous namespace is left out too";
}
