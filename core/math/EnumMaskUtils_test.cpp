#include "core/math/EnumMaskUtils.h"

#include <gtest/gtest.h>

#include "core/util/FlagEnum.h"

using namespace game;

namespace {

// Sets of the shape of the game's slot types, damage groups and hit forces
// (items and combat define the real ones, with these bits).
enum class S : int { None = 1, All = 2, UsableItem = 4, Head = 8, Chest = 16, MainWeapon = 128 };
GAME_FLAG_ENUM_OPERATORS(S)
enum class D : int { None = 0, All = 1, Player = 4, Zombie = 64 };
GAME_FLAG_ENUM_OPERATORS(D)
enum class H : int { None = 0, LightAdditive = 1, Light = 2, KnockBack = 4, KnockDown = 8 };
GAME_FLAG_ENUM_OPERATORS(H)

}  // namespace

TEST(EnumMaskUtilsTest, SlotTypesMatchOnAnySharedBit) {
    EXPECT_TRUE(EnumMaskUtils::HasInventorySlotTypeInFlaggedEnum(S::Head, S::Head | S::Chest));
    EXPECT_TRUE(EnumMaskUtils::HasInventorySlotTypeInFlaggedEnum(S::MainWeapon | S::UsableItem,
                                                                 S::UsableItem));
    EXPECT_FALSE(EnumMaskUtils::HasInventorySlotTypeInFlaggedEnum(S::Head, S::All))
        << "All is only a bit of its own here";
}

TEST(EnumMaskUtilsTest, DamageGroupsHonourAllButNeverNone) {
    struct Case {
        D group, valid;
        bool expected;
    };
    const Case cases[] = {
        {D::Zombie, D::All, true},     {D::Zombie, D::Player | D::Zombie, true},
        {D::Zombie, D::Player, false}, {D::None, D::All, false},
        {D::All, D::Player, false},    {D::All | D::Zombie, D::Zombie, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnumMaskUtils::HasDamageGroupInFlaggedEnum(c.group, c.valid), c.expected)
            << ToBits(c.group) << " in " << ToBits(c.valid);
}

TEST(EnumMaskUtilsTest, HitForcesPickTheStrongestOrWeakestPresent) {
    struct Case {
        H set, highest, lowest;
        bool several;
    };
    const Case cases[] = {
        {H::None, H::None, H::None, false},
        {H::Light, H::Light, H::Light, false},
        {H::Light | H::KnockDown, H::KnockDown, H::Light, true},
        {H::LightAdditive | H::KnockBack | H::KnockDown, H::KnockDown, H::LightAdditive, true},
        {static_cast<H>(16), H::None, H::None, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnumMaskUtils::GetHighestHitForceType(c.set), c.highest) << ToBits(c.set);
        EXPECT_EQ(EnumMaskUtils::GetLowestHitForceType(c.set), c.lowest) << ToBits(c.set);
        EXPECT_EQ(EnumMaskUtils::HasMoreThanOneHitForceTypeEnabled(c.set), c.several)
            << ToBits(c.set);
    }
}
