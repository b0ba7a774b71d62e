// The colour palette: its lookups by rarity, chest index, durability,
// difficulty and flag, and the shipped palette every screen reads.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "city_survivors/ColorPaletteSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::Color;
using Lookup = Color (ColorPaletteSO::*)(Rarity) const;

// Five distinct colours whose red channel tells the entry.
std::vector<Color> FiveEntries(float green) {
    // Red runs from 0.1 for the first entry to 0.5 for the fifth, and green is the same throughout
    // a list, so a colour tells both which entry and which palette it came from.
    std::vector<Color> out;
    for (int i = 0; i < 5; ++i)
        out.emplace_back(0.1f * static_cast<float>(i + 1), green, 0.0f, 1.0f);
    return out;
}

// Ties a list to the getter that must read it, through pointers to members, so that one loop can
// fill, read and compare every row.
struct RarityPalette {
    const char* name;
    std::vector<Color> ColorPaletteSO::*palette;
    Lookup lookup;
};

// A rarity palette is covered by the rarity tests only if it has a row here. Each row must name
// the getter and the list that belong together, as the expected colour is taken from the list.
const RarityPalette kRarityPalettes[] = {
    {"frame", &ColorPaletteSO::m_itemsRarityFrameColorsPalette,
     &ColorPaletteSO::GetFrameItemRarityColor},
    {"glow", &ColorPaletteSO::m_itemsRarityGlowColorsPalette,
     &ColorPaletteSO::GetGlowItemRarityColor},
    {"item type", &ColorPaletteSO::m_itemsRarityTypeColorsPalette,
     &ColorPaletteSO::GetItemRarityTypeColor},
    {"survivor", &ColorPaletteSO::m_citySurvivorRarityColorsPalette,
     &ColorPaletteSO::GetSurvivorRarityColor},
    {"profession", &ColorPaletteSO::m_citySurvivorRarityColorsProfessionPalette,
     &ColorPaletteSO::GetSurvivorRarityColorForProfession},
    {"passport", &ColorPaletteSO::m_citySurvivorRarityColorsPresentationPassportPalette,
     &ColorPaletteSO::GetSurvivorRarityColorForPresentationPassport},
    {"logo", &ColorPaletteSO::m_citySurvivorRarityColorsPresentationLogoPalette,
     &ColorPaletteSO::GetSurvivorRarityColorForPresentationLogo},
    {"tooltip", &ColorPaletteSO::m_tooltipBgRarityColorsPalette,
     &ColorPaletteSO::GetTooltipBgRarityColor},
    {"shop", &ColorPaletteSO::m_shopRarityColors, &ColorPaletteSO::GetShopRarityColor},
    {"shop background", &ColorPaletteSO::m_shopBgRarityColors,
     &ColorPaletteSO::GetShopBgRarityColor},
};

class ColorPaletteTest : public platform::testkit::EngineTest {};

TEST_F(ColorPaletteTest, EveryRarityPaletteSharesItsFirstEntryBetweenNoneAndR1) {
    // The expected positions are spelled out and not computed, so the mapping is compared with
    // numbers that do not come from the code under test.
    const struct {
        Rarity rarity;
        int index;
    } kIndices[] = {{Rarity::None, 0}, {Rarity::R1, 0}, {Rarity::R2, 1},
                    {Rarity::R3, 2},   {Rarity::R4, 3}, {Rarity::R5, 4}};
    ColorPaletteSO palette;
    float green = 0.0f;
    // Green grows before it is used, so the first palette gets 0.05 and the tenth 0.5. A getter
    // wired to another palette's list then returns the right red with the wrong green and fails.
    for (const RarityPalette& each : kRarityPalettes)
        palette.*each.palette = FiveEntries(green += 0.05f);
    for (const RarityPalette& each : kRarityPalettes)
        for (const auto& [rarity, index] : kIndices) {
            EXPECT_EQ(ColorPaletteSO::GetIndexByRarity(rarity), index);
            // The inner parentheses are needed because a call binds tighter than the .* operator.
            EXPECT_EQ((palette.*each.lookup)(rarity), (palette.*each.palette)[index])
                << each.name << " palette, rarity " << static_cast<int>(rarity);
        }
    // The value 6 matches no case of the switch. The throw comes from the index step, so the five
    // entries in each list play no part.
    for (const RarityPalette& each : kRarityPalettes)
        EXPECT_THROW((palette.*each.lookup)(static_cast<Rarity>(6)), std::out_of_range)
            << each.name;
    // Goes through the forwarding function, so it covers that one too, with a value below the
    // range.
    EXPECT_THROW(ColorPaletteSO::GetItemIndexByRarity(static_cast<Rarity>(-1)), std::out_of_range);
}

TEST_F(ColorPaletteTest, AnIndexPastThePaletteLogsAndGivesTheLastEntry) {
    ColorPaletteSO palette;
    // The lengths matter below: three chest colours, three intensities and only two shop colours.
    palette.m_chestColorsPalette = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    palette.m_chestColorIntensity = {1.5f, 2.0f, 2.5f};
    palette.m_shopRarityColors = {Color(1, 1, 0), Color(0, 1, 1)};
    platform::LogCapture log;
    EXPECT_EQ(palette.GetChestColor(2), Color(0, 0, 1));
    EXPECT_FLOAT_EQ(palette.GetChestIntensity(0), 1.5f);
    // Indexes 2 and 0 are inside their lists, so nothing may be logged yet; the count at the end
    // then belongs to the failing lookups alone.
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);

    // Index 3 is the first one past three entries, so this checks the exact boundary.
    EXPECT_EQ(palette.GetChestColor(3), Color(0, 0, 1));
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "Element with index: 3 doesn't exist in  in the array: array"));
    EXPECT_FLOAT_EQ(palette.GetChestIntensity(7), 2.5f);
    // A rarity past a short palette takes its last entry the same way.
    EXPECT_EQ(palette.GetShopRarityColor(Rarity::R5), Color(0, 1, 1));
    // One error each for chest colour 3, intensity 7 and R5, which asks for index 4 of two shop
    // colours.
    EXPECT_EQ(log.Count(platform::LogType::Error), 3u);
}

TEST_F(ColorPaletteTest, DifficultiesFlagsAndDurabilityPickTheirColours) {
    ColorPaletteSO palette;
    const std::vector<Color> difficulties = {Color(0, 1, 0), Color(1, 1, 0), Color(1, 0.5f, 0),
                                             Color(1, 0, 0)};
    palette.m_difficultyLevelColor = difficulties;
    // Casting 0 to 3 also pins the numbers behind Easy, Normal, Hard and Impossible; renumbering
    // the enum would break this loop.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(palette.GetLevelDifficultyColor(static_cast<DifficultyTypes>(i)),
                  difficulties[static_cast<size_t>(i)]);
    const Color magenta(1, 0, 1, 1);
    EXPECT_EQ(palette.GetLevelDifficultyColor(static_cast<DifficultyTypes>(4)), magenta);
    {
        platform::LogCapture log;
        // Easy and Normal remain. Hard needs index 2 of a list of two, so it must log once and
        // give magenta, not Normal's yellow.
        palette.m_difficultyLevelColor.resize(2);
        EXPECT_EQ(palette.GetLevelDifficultyColor(DifficultyTypes::Hard), magenta);
        EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
    }

    // The six single colours are opaque black until the asset sets them.
    const Color black(0, 0, 0, 1);
    for (bool flag : {false, true}) {
        EXPECT_EQ(palette.GetAttributesPointsColor(flag), black);
        EXPECT_EQ(palette.GetStatColor(flag), black);
        EXPECT_EQ(palette.GetRequirementColor(flag), black);
    }
    // Only one side of the stat and requirement pairs is set. The other side must still be black
    // below, which shows that the two flags read different members.
    palette.m_attributesPointsRegularColor = Color(1, 1, 1);
    palette.m_attributesPointsSpecialColor = Color(1, 0.8f, 0.2f);
    palette.m_statPositiveColor = Color(0, 1, 0);
    palette.m_requirementNegativeColor = Color(1, 0, 0);
    EXPECT_EQ(palette.GetAttributesPointsColor(true), Color(1, 0.8f, 0.2f));
    EXPECT_EQ(palette.GetAttributesPointsColor(false), Color(1, 1, 1));
    EXPECT_EQ(palette.GetStatColor(true), Color(0, 1, 0));
    EXPECT_EQ(palette.GetStatColor(false), black);
    EXPECT_EQ(palette.GetRequirementColor(false), Color(1, 0, 0));
    EXPECT_EQ(palette.GetRequirementColor(true), black);

    // Red at 0 fades to green at 1 with full opacity at both ends, so halfway the red channel is
    // 0.5. That value is interpolated and is compared with a tolerance, unlike the two ends.
    palette.m_equipableDegradationColor.SetKeys({{Color(1, 0, 0), 0.0f}, {Color(0, 1, 0), 1.0f}},
                                                {{1.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_EQ(palette.GetItemDegradation(0.0f), Color(1, 0, 0));
    EXPECT_EQ(palette.GetItemDegradation(1.0f), Color(0, 1, 0));
    EXPECT_NEAR(palette.GetItemDegradation(0.5f).r, 0.5f, 1e-4f);
}

TEST_F(ColorPaletteTest, TheShippedPaletteHasAnEntryForEveryIndexItIsAskedFor) {
    platform::AssetDatabase::SetDefinitionsFolder(std::filesystem::path(SURVIVOR_ASSETS_DIR) /
                                                  "definitions");
    platform::ContentErrors errors;
    const auto* palette = platform::AssetDatabase::Load<ColorPaletteSO>("ui/GameColors", &errors);
    // Has to be fatal, because the lines below dereference the pointer.
    ASSERT_NE(palette, nullptr) << errors.ToString();
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    // With fewer than five entries the higher rarities would fall back to the last colour and log;
    // a sixth would never be reached by a rarity.
    for (const RarityPalette& each : kRarityPalettes)
        EXPECT_EQ((palette->*each.palette).size(), 5u) << each.name;
    EXPECT_EQ(palette->m_difficultyLevelColor.size(), 4u);
    EXPECT_FALSE(palette->m_chestColorsPalette.empty());
    // One chest index reads both lists, so a length difference would give some chest a fallback
    // colour or intensity.
    EXPECT_EQ(palette->m_chestColorIntensity.size(), palette->m_chestColorsPalette.size());
    // The members of each pair have the same default, black, so a pair left at its defaults fails
    // these comparisons.
    EXPECT_NE(palette->GetAttributesPointsColor(true), palette->GetAttributesPointsColor(false));
    EXPECT_NE(palette->GetStatColor(true), palette->GetStatColor(false));
    EXPECT_NE(palette->GetRequirementColor(true), palette->GetRequirementColor(false));
    EXPECT_NE(palette->GetItemDegradation(0.0f), palette->GetItemDegradation(1.0f));
    platform::AssetDatabase::Reset();
}

}  // namespace
}  // namespace game
