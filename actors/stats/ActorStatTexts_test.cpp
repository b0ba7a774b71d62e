/*
 * Checks the display texts made from stats and modifiers, and the row that shows a weapon's stat.
 * The first fixture puts a colour palette into an item database, from which the split format takes
 * its colours. The second builds a module, a row widget and weapon items, because what a row shows
 * depends on the weapon and its other stats as well. Strings are compared whole, so suffixes,
 * signs and rounding all count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "actors/stats/ActorStatUtils.h"
#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemsTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "ui/widgets/BaseStatUI.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

class ActorStatTextsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The texts carry colours as eight hex digits with alpha last; a channel of 0.5 becomes
        // 80. Two distinct colours show which one was picked.
        m_palette.m_statPositiveColor = platform::Color(0.0f, 0.5f, 1.0f, 1.0f);  // 0080FFFF
        m_palette.m_statNegativeColor = platform::Color(1.0f, 0.0f, 0.0f, 0.5f);  // FF000080
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetGameColors(&m_palette);
        database->Init();
    }

    // Forces both bounds open, since the default bounds of 0 would clamp every total to 0. The
    // caller must keep the returned definition alive as long as a stat built on it, because the
    // stat is given its address.
    static ActorStatSO Definition(ActorStatTypes type, bool percent = false, bool time = false) {
        ActorStatSO so;
        so.m_actorStatType = type;
        so.m_forceFloatMin = true;
        so.m_forceFloatMax = true;
        so.m_percentFormat = percent;
        so.m_timeFormat = time;
        return so;
    }

    ColorPaletteSO m_palette;
};

TEST_F(ActorStatTextsTest, SplitFormatShowsScaledBaseThenTheColouredContributionSum) {
    // The multiplication scales the displayed base only, never the contribution after it.
    struct Case {
        const char* name;
        bool percent;
        bool time;
        float base;
        ActorStatOperators op;  // None: no modifier
        float value;
        float multiplication;
        std::string expected;
    };
    // The base and the coloured part follow different rules. A percentage base of 0.2 shows as
    // 20%, yet its contribution stays 0.05. A total multiplier of 2 shows as +2, not as the 10 it
    // adds, while a base multiplier of 1.5 shows its share, 10 * (1.5 - 1) = 5. With 8 projectiles
    // a base of 3 becomes 24 and the +1 is left alone.
    const Case cases[] = {
        {"percentage", true, false, 0.2f, ActorStatOperators::Add, 0.05f, 1.0f,
         "20%<color=#0080FFFF>+0.05</color>"},
        {"negative sum", false, false, 10.0f, ActorStatOperators::Add, -3.0f, 1.0f,
         "10<color=#FF000080>-3</color>"},
        {"time without modifiers", false, true, 2.5f, ActorStatOperators::None, 0.0f, 1.0f, "2.5s"},
        {"total multiplier counts its factor", false, false, 10.0f,
         ActorStatOperators::TotalMultiplication, 2.0f, 1.0f, "10<color=#0080FFFF>+2</color>"},
        {"base multiplier counts its share", false, false, 10.0f,
         ActorStatOperators::BaseMultiplication, 1.5f, 1.0f, "10<color=#0080FFFF>+5</color>"},
        {"projectiles scale the base only", false, false, 3.0f, ActorStatOperators::Add, 1.0f, 8.0f,
         "24<color=#0080FFFF>+1</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ActorStatSO so = Definition(ActorStatTypes::Damage, c.percent, c.time);
        // Built anew for each case, so no modifier carries over to the next.
        ActorStat stat({&so, c.base});
        if (c.op != ActorStatOperators::None)
            stat.AddActorStatModifier(MakeActorStatModifier(ActorStatTypes::Damage, c.op, c.value));
        EXPECT_EQ(ActorStatUtils::GetTotalValueSplitFormat(&stat, c.multiplication), c.expected);
    }
    EXPECT_EQ(ActorStatUtils::GetTotalValueSplitFormat(nullptr, 1.0f), "null");
}

TEST_F(ActorStatTextsTest, SplitFormatFallsBackToThePaletteDefaultsWithoutADatabase) {
    platform::Object::Destroy(ItemDatabase::Instance()->gameObject());
    // A frame runs to complete the destruction. The assert then makes sure that no database is
    // left; with one, the text would carry the fixture's 0080FFFF instead of opaque black.
    Frames(1);
    ASSERT_EQ(ItemDatabase::Instance(), nullptr);
    const ActorStatSO so = Definition(ActorStatTypes::Damage);
    ActorStat stat({&so, 1.0f});
    stat.AddActorStatModifier(
        MakeActorStatModifier(ActorStatTypes::Damage, ActorStatOperators::Add, 1.0f));
    EXPECT_EQ(ActorStatUtils::GetTotalValueSplitFormat(&stat, 1.0f),
              "1<color=#000000FF>+1</color>");
}

// Neither definition sets the percent flag, so the sign in "35%" (30 + 5) depends on the stat type
// and not on the definition's format.
TEST_F(ActorStatTextsTest, TotalFormatHasAPercentSignExceptForHealth) {
    const ActorStatSO health = Definition(ActorStatTypes::Health);
    const ActorStatSO armor = Definition(ActorStatTypes::Armor);
    ActorStat healthStat({&health, 100.0f});
    ActorStat armorStat({&armor, 30.0f});
    armorStat.AddActorStatModifier(
        MakeActorStatModifier(ActorStatTypes::Armor, ActorStatOperators::Add, 5.0f));
    EXPECT_EQ(ActorStatUtils::GetTotalValueFormat(healthStat), "100");
    EXPECT_EQ(ActorStatUtils::GetTotalValueFormat(armorStat), "35%");
}

TEST_F(ActorStatTextsTest, ModifierTextsNameTheOperatorAndShowTheCalculatedValue) {
    struct Case {
        ActorStatOperators op;
        float value;
        std::string valueFormat;
        std::string calculatedFormat;  // with a calculated value of 4
    };
    // Multipliers are shown as the change they make: 1.5 reads as 50% and 2 as 100%, with the
    // calculated value in front when asked for. An Add modifier ignores the calculated 4 and shows
    // its own 3 both times.
    const Case cases[] = {
        {ActorStatOperators::BaseMultiplication, 1.5f, "50% base", "4, 50% base"},
        {ActorStatOperators::TotalMultiplication, 2.0f, "100% total", "4, 100% total"},
        {ActorStatOperators::Add, 3.0f, "3", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        const ActorStatModifier modifier(ActorStatTypes::Damage, c.op, c.value);
        EXPECT_EQ(ActorStatUtils::GetValueFormat(modifier), c.valueFormat);
        EXPECT_EQ(ActorStatUtils::GetCalculatedValueFormat(modifier, 4.0f), c.calculatedFormat);
    }

    LogCapture capture;
    // None has no text of its own: each call returns an empty string, and the error names the
    // operator by its number.
    const ActorStatModifier unknown(ActorStatTypes::Damage, ActorStatOperators::None, 1.0f);
    EXPECT_EQ(ActorStatUtils::GetValueFormat(unknown), "");
    EXPECT_EQ(ActorStatUtils::GetCalculatedValueFormat(unknown, 4.0f), "");
    EXPECT_TRUE(capture.Contains(LogType::Error, "Unknown actor stat operator, index 0"));
}

}  // namespace

namespace {

// One module stands in for the weapon's stats, with values chosen so that 3 damage times 8
// projectiles gives a product unlike either factor.
class StatRowTest : public game::testing::DefinitionsTest {
protected:
    void SetUp() override {
        DefinitionsTest::SetUp();
        m_damage.m_statNameKey = "DAMAGE_STAT_NAME_KEY";
        m_damage.m_icon = "damage_icon";
        m_ammo.m_statNameKey = "Ammo";
        for (ActorStatSO* so : {&m_damage, &m_projectiles, &m_ammo}) {
            so->m_forceFloatMin = true;
            so->m_forceFloatMax = true;
        }
        m_damage.m_actorStatType = ActorStatTypes::Damage;
        m_projectiles.m_actorStatType = ActorStatTypes::ProjectilesPerShot;
        m_ammo.m_actorStatType = ActorStatTypes::AmmoQuantity;
        m_module = platform::GameObject::Create("Preview")->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> stats = {
            {&m_damage, 3.0f}, {&m_projectiles, 8.0f}, {&m_ammo, 1.0f}};
        m_module->Initialize(&stats, nullptr);
        m_row = platform::GameObject::Create("Row")->AddComponent<BaseStatUI>();
    }

    // The id is the same for every weapon made here; the sub type, also used as the file name, is
    // what tells them apart. Differences between the rows below therefore come from the sub type.
    const InventoryItemSO* Weapon(const char* subType) {
        WriteItem(subType, std::string(R"({"type": "RangeWeaponSO", "m_id": "RangedBow",
            "m_category": "Weapon", "m_maxStackPerSlot": 1, "m_weaponType": "Ranged",
            "m_subType": ")") + subType +
                               "\"}");
        return platform::AssetDatabase::Load<InventoryItemSO>(std::string("items/") + subType);
    }

    ActorStatSO m_damage;
    ActorStatSO m_projectiles;
    ActorStatSO m_ammo;
    ActorStatModule* m_module = nullptr;
    BaseStatUI* m_row = nullptr;
};

TEST_F(StatRowTest, DamageOfAMultiProjectileWeaponShowsTheCountOnlyInInfoTooltips) {
    const InventoryItemSO* shotgun = Weapon("Shotgun");
    ASSERT_NE(shotgun, nullptr);
    const ActorStat* damage = m_module->GetActorStat(ActorStatTypes::Damage, true);

    // The last argument selects the info tooltip, which spells out the count; without it the row
    // shows the product, 3 * 8 = 24.
    ASSERT_TRUE(ActorStatUtils::CustomInitializeStatUI(shotgun, damage, m_row, m_module, true));
    EXPECT_EQ(m_row->IconKey(), "damage_icon");
    EXPECT_EQ(m_row->StatName(), "DAMAGE_STAT_NAME_KEY");
    EXPECT_EQ(m_row->ValueText(), "3 x 8 projectiles");

    ASSERT_TRUE(ActorStatUtils::CustomInitializeStatUI(shotgun, damage, m_row, m_module, false));
    EXPECT_EQ(m_row->ValueText(), "24");
}

TEST_F(StatRowTest, BowAmmunitionOfOneIsHiddenAndMissingInputsAreRefused) {
    const InventoryItemSO* bow = Weapon("Bow");
    ASSERT_NE(bow, nullptr);
    const ActorStat* ammo = m_module->GetActorStat(ActorStatTypes::AmmoQuantity, true);
    // A refused row is left unfilled, so its value text is still empty.
    EXPECT_FALSE(ActorStatUtils::CustomInitializeStatUI(bow, ammo, m_row, m_module, true));
    EXPECT_EQ(m_row->ValueText(), "");

    // The same ammunition stat with the same value of 1 is shown for a pistol, so the hiding
    // belongs to the bow.
    const InventoryItemSO* pistol = Weapon("Pistol");
    EXPECT_TRUE(ActorStatUtils::CustomInitializeStatUI(pistol, ammo, m_row, m_module, true));
    // The name key was set as "Ammo"; the row shows it in capitals.
    EXPECT_EQ(m_row->StatName(), "AMMO");
    EXPECT_EQ(m_row->ValueText(), "1");

    LogCapture capture;
    EXPECT_FALSE(ActorStatUtils::CustomInitializeStatUI(nullptr, ammo, m_row, m_module, true));
    EXPECT_FALSE(ActorStatUtils::CustomInitializeStatUI(bow, ammo, nullptr, m_module, true));
    EXPECT_TRUE(capture.Contains(LogType::Error, "[ERROR] Some var is null."));
}

}  // namespace
