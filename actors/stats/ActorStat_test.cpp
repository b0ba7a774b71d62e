/*
 * Checks how a stat folds, clamps, refuses, removes and reports its modifiers, mostly with a base
 * of 10 so that the expected totals can be worked out by hand. Each test makes a definition with
 * Definition, builds a stat from its address and a base value, then adds modifiers and compares
 * the total. Stats refer to their definitions by pointer, so a definition is declared before the
 * stat that uses it and outlives it. Where a refusal or an unknown operator matters, LogCapture is
 * set up before the call whose message is checked.
 */
#include "actors/stats/ActorStat.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/stats/ActorStatUtils.h"
#include "platform/log/Debug.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

// The default bounds are far wider than the totals in these tests, so clamping shows only where a
// test passes its own.
ActorStatSO Definition(ActorStatTypes type, float min = -1000.0f, float max = 1000.0f) {
    ActorStatSO so;
    so.m_actorStatType = type;
    so.m_minValue = min;
    so.m_maxValue = max;
    return so;
}

using Op = ActorStatOperators;

}  // namespace

TEST(ActorStatTest, FoldsModifiersByOperatorWhateverTheOrderTheyCameIn) {
    const ActorStatSO damage = Definition(ActorStatTypes::Damage);
    struct Mod {
        Op op;
        float value;
    };
    struct Case {
        const char* what;
        std::vector<Mod> mods;
        float total;
        std::vector<float> contributions;  // in folding order
    };
    // All start from base 10. The mixed case is given in reverse: folded in order it is 10 + 5 =
    // 15, then + 10 x 0.5 = 20, then x 2 = 40. Two base factors of 1.5 add 5 each and give 20,
    // while two total factors of 1.5 compound to 22.5. None has the lowest number, so it comes
    // first and leaves a 0 ahead of the 1.
    const std::vector<Case> cases = {
        {"nothing", {}, 10.0f, {}},
        {"add, base and total scaling",
         {{Op::TotalMultiplication, 2.0f}, {Op::BaseMultiplication, 1.5f}, {Op::Add, 5.0f}},
         40.0f,
         {5.0f, 5.0f, 2.0f}},
        {"base scaling scales the base only",
         {{Op::BaseMultiplication, 1.5f}, {Op::BaseMultiplication, 1.5f}},
         20.0f,
         {5.0f, 5.0f}},
        {"total scaling compounds",
         {{Op::TotalMultiplication, 1.5f}, {Op::TotalMultiplication, 1.5f}},
         22.5f,
         {1.5f, 1.5f}},
        {"a negative add", {{Op::Add, -3.0f}}, 7.0f, {-3.0f}},
        {"an unknown operator is skipped",
         {{Op::None, 4.0f}, {Op::Add, 1.0f}},
         11.0f,
         {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorStat stat({&damage, 10.0f});
        LogCapture log;
        // Adding succeeds even for operator None: the type matches, so the stat keeps the modifier
        // and only the fold passes over it.
        for (const Mod& m : c.mods)
            ASSERT_TRUE(stat.AddActorStatModifier(
                MakeActorStatModifier(ActorStatTypes::Damage, m.op, m.value)));
        EXPECT_FLOAT_EQ(stat.TotalValue(), c.total);
        // Compared exactly, which works because these values and their products, such as 10 x 0.5,
        // have exact binary forms. New cases with values like 1.1 may need a tolerance.
        EXPECT_EQ(stat.ValuesCalculated(), c.contributions);
        EXPECT_EQ(stat.ValuesCalculated().size(), stat.ActorStatModifiers().size())
            << "one contribution per modifier";
        // The stat keeps its modifiers sorted by operator number, which lines them up with the
        // contributions. Equal neighbours are allowed, as operators repeat.
        for (size_t i = 1; i < stat.ActorStatModifiers().size(); ++i) {
            EXPECT_LE(stat.ActorStatModifiers()[i - 1]->m_actorStatOperator,
                      stat.ActorStatModifiers()[i]->m_actorStatOperator);
        }
    }
    // A fresh stat with a capture of its own, so that the message can only come from this one
    // modifier.
    ActorStat stat({&damage, 10.0f});
    LogCapture log;
    stat.AddActorStatModifier(MakeActorStatModifier(ActorStatTypes::Damage, Op::None, 4.0f));
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR]: Unknown actor stat operator, index 0. This is probably due to a refactor"));
}

TEST(ActorStatTest, TheTotalIsClampedOnlyOnceModifiersWereFolded) {
    const ActorStatSO bounded = Definition(ActorStatTypes::Health, 0.0f, 12.0f);
    ActorStat stat({&bounded, 20.0f});
    EXPECT_EQ(stat.TotalValue(), 20.0f) << "the base, outside the bounds, before the first fold";
    EXPECT_EQ(stat.TotalValueUnclamped(), 20.0f);

    // New data with base 10: adding 5 makes 15, which is cut to the maximum of 12, while the
    // unclamped total keeps the 15.
    stat.UpdateData({&bounded, 10.0f});
    stat.AddActorStatModifier(MakeActorStatModifier(ActorStatTypes::Health, Op::Add, 5.0f));
    EXPECT_EQ(stat.TotalValue(), 12.0f);
    EXPECT_EQ(stat.TotalValueUnclamped(), 15.0f);
    // The clamped total 12 over the base 10; over the maximum it would be 1.
    EXPECT_FLOAT_EQ(stat.TotalValueNormalized(), 1.2f);
    // The earlier 5 still counts, so the sum is 10 + 5 - 50 = -35, raised to the minimum of 0.
    stat.AddActorStatModifier(MakeActorStatModifier(ActorStatTypes::Health, Op::Add, -50.0f));
    EXPECT_EQ(stat.TotalValue(), 0.0f);

    // A copy, so the flags leave the definition that the stat points to unchanged. The copy still
    // holds 0 and 12 as its bounds; the flags override them with the largest finite floats.
    ActorStatSO unbounded = bounded;
    unbounded.m_forceFloatMax = true;
    unbounded.m_forceFloatMin = true;
    EXPECT_EQ(unbounded.MaxValue(), 3.4028235e38f);
    EXPECT_EQ(unbounded.MinValue(), -3.4028235e38f);

    stat.UpdateData({&bounded, 7.0f});
    EXPECT_TRUE(stat.ActorStatModifiers().empty());
    EXPECT_EQ(stat.TotalValue(), 7.0f) << "as new after UpdateData";
}

TEST(ActorStatTest, RefusesModifiersOfAnotherType) {
    const ActorStatSO damage = Definition(ActorStatTypes::Damage);
    ActorStat stat({&damage, 10.0f});
    const auto armor = MakeActorStatModifier(ActorStatTypes::Armor, Op::Add, 5.0f);
    LogCapture log;
    EXPECT_FALSE(stat.AddActorStatModifier(armor));
    EXPECT_TRUE(log.Contains(LogType::Error, "Avoiding modifier, incompatible type."));
    // Removal checks the type first, so this gives the type message and not the one for a modifier
    // that was never added.
    EXPECT_FALSE(stat.RemoveStatModifier(armor));
    EXPECT_TRUE(log.Contains(LogType::Error, "Modifier can not remove, incompatible type."));
    EXPECT_EQ(stat.TotalValue(), 10.0f);
    EXPECT_TRUE(stat.ActorStatModifiers().empty());
}

TEST(ActorStatTest, RemovesByIdentityNotByValue) {
    const ActorStatSO damage = Definition(ActorStatTypes::Damage);
    ActorStat stat({&damage, 10.0f});
    const auto added = MakeActorStatModifier(ActorStatTypes::Damage, Op::Add, 5.0f);
    stat.AddActorStatModifier(added);
    // Same type, operator and value but another object: a match by value would wrongly remove the
    // original.
    const auto copy = std::make_shared<ActorStatModifier>(*added);
    LogCapture log;
    EXPECT_FALSE(stat.RemoveStatModifier(copy));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "The modifier Damage isn't applied in stat, can't be removed"));
    EXPECT_EQ(stat.TotalValue(), 15.0f) << "the added record stays";
    EXPECT_TRUE(stat.RemoveStatModifier(added));
    EXPECT_EQ(stat.TotalValue(), 10.0f);
}

TEST(ActorStatTest, TheCallbackHearsEveryChangeOfTheModifierSet) {
    const ActorStatSO damage = Definition(ActorStatTypes::Damage);
    ActorStat stat({&damage, 10.0f});
    std::vector<float> heard;
    stat.SetOnValueChanged([&heard](float total) { heard.push_back(total); });
    const auto skill = MakeActorStatModifier(ActorStatTypes::Damage, Op::Add, 5.0f);
    // The owner is set by hand before adding, because ClearAllModifiersWithContext picks the
    // modifiers to remove by this field.
    skill->m_type = ActorStatModifierType::Skill;
    const auto cloth = MakeActorStatModifier(ActorStatTypes::Damage, Op::TotalMultiplication, 2.0f);
    cloth->m_type = ActorStatModifierType::Clothes;
    stat.AddActorStatModifier(skill);
    stat.AddActorStatModifier(cloth);
    stat.ClearAllModifiersWithContext(ActorStatModifierType::Skill);
    stat.ClearAllModifiersWithContext(ActorStatModifierType::Merged);  // none: no call
    // 10 + 5 = 15, then x 2 = 30; without the skill modifier 10 x 2 = 20 is left. Each call hears
    // the total after the change.
    EXPECT_EQ(heard, (std::vector<float>{15.0f, 30.0f, 20.0f}));
    // The result tells whether anything was removed, while the callback runs either way: the first
    // clear drops the clothes factor and returns to 10, the second reports 10 again.
    EXPECT_TRUE(stat.ClearAllModifiers());
    EXPECT_FALSE(stat.ClearAllModifiers()) << "nothing left";
    EXPECT_EQ(heard, (std::vector<float>{15.0f, 30.0f, 20.0f, 10.0f, 10.0f}))
        << "a clear calls back even when it removed nothing";
}

TEST(ActorStatTest, SplitsContributionsIntoPositiveAndNegative) {
    const ActorStatSO damage = Definition(ActorStatTypes::Damage);
    ActorStat stat({&damage, 10.0f});
    // The first element spells out std::pair because the list's type cannot be deduced from bare
    // braces alone.
    for (auto [op, value] : {std::pair{Op::Add, 4.0f},
                             {Op::Add, -2.0f},
                             {Op::BaseMultiplication, 0.5f},
                             {Op::TotalMultiplication, 1.25f}})
        stat.AddActorStatModifier(MakeActorStatModifier(ActorStatTypes::Damage, op, value));
    // Contributions keep their folding order and form: the total factor appears as 1.25, not as an
    // amount, and the base factor of 0.5 as 10 x (0.5 - 1) = -5.
    EXPECT_EQ(stat.GetPositiveOrNegativeCalculatedValues(true), (std::vector<float>{4.0f, 1.25f}));
    EXPECT_EQ(stat.GetPositiveOrNegativeCalculatedValues(false),
              (std::vector<float>{-2.0f, -5.0f}));
    // The boundary: an added 0 counts as positive.
    EXPECT_TRUE(ActorStatUtils::IsPositiveModifier(
        ActorStatModifier(ActorStatTypes::Damage, Op::Add, 0.0f)));
    EXPECT_FALSE(ActorStatUtils::IsPositiveModifier(
        ActorStatModifier(ActorStatTypes::Damage, Op::TotalMultiplication, 0.9f)));
}

TEST(ActorStatTest, AStatWithoutDefinitionHasNoTypeAndIsNotShown) {
    // A null definition is allowed: the base stays readable, and the calls below must cope without
    // one.
    ActorStat stat({nullptr, 3.0f});
    EXPECT_EQ(stat.ActorStatType(), ActorStatTypes::None);
    EXPECT_EQ(stat.TotalValue(), 3.0f);
    EXPECT_FALSE(stat.CanShowStatInUI());
    EXPECT_FALSE(stat.PercentFormat());
    // The other reason for not being shown: this stat has a definition, but its flag hides it.
    ActorStatSO hidden = Definition(ActorStatTypes::Range);
    hidden.m_hiddenStat = true;
    EXPECT_FALSE(ActorStat({&hidden, 1.0f}).CanShowStatInUI());
}
