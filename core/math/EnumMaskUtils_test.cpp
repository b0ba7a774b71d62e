#include "core/math/EnumMaskUtils.h"

#include <gtest/gtest.h>

using namespace game;

TEST(EnumMaskUtilsTest, SlotTypesMatchOnAnySharedBit) {
    using S = InventorySlotType;
    EXPECT_TRUE(EnumMaskUtils::HasInventorySlotTypeInFlaggedEnum(S::Head, S::Head | S::Chest));
    EXPECT_TRUE(EnumMaskUtils::HasInventorySlotTypeInFlaggedEnum(S::MainWeapon | S::UsableItem,
                                                                 S::UsableItem));
    EXPECT_FALSE(EnumMaskUtils::HasInventorySlotTypeInFlaggedEnum(S::Head, S::All))
        << "All is only a bit of its own here";
}

TEST(EnumMaskUtilsTest, DamageGroupsHonourAllButNeverNone) {
    using D = DamageGroups;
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
    using H = HitForceTypes;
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
