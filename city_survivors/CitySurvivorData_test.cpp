// The city survivor record: its defaults, attribute points, counters,
// copies, the survivor item and look it takes, its equipment, and the
// city-wide attribute totals with their caps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorSO.h"
#include "city_survivors/GlobalAttributePointsData.h"
#include "city_survivors/NPCSurvivorSkinConfigsSO.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {
namespace {

using Attribute = CitySurvivorAttributeTypes;

// Fixture for the tests that need item definitions: its helpers write JSON files into the test's
// own folder and load them back through the asset database, so the records under test get real
// assets rather than hand-built ones.
class CitySurvivorDataTest : public testing::DefinitionsTest {
protected:
    // A survivor item; `looks` names a look asset or is empty for none.
    const CitySurvivorSO* SurvivorItem(const std::string& id, const std::string& category,
                                       const std::string& looks) {
        // The item id is the same for each survivor item written here; the `id` argument only
        // names the file and the asset key. A test can therefore load several variants side by
        // side, yet an accepted one gives CitySurvivorFemale2.
        std::string json = R"({"type": "CitySurvivorSO", "m_id": "CitySurvivorFemale2",
                               "m_category": ")" +
                           category + "\"";
        // With an empty `looks` the key is left out altogether instead of being written as an
        // empty string, which is how the item without a look asset is made. The object is closed
        // only afterwards, when the file is written.
        if (!looks.empty())
            json += R"(, "m_npcSurvivorSkinConfigsSO": ")" + looks + "\"";
        WriteItem(id, json + "}");
        return platform::AssetDatabase::Load<CitySurvivorSO>("items/" + id);
    }
    // Two presets of different shape: the first fills each list with one to four entries, the
    // second has a single skin tone pair and leaves the rest out. The test that needs looks calls
    // this before it loads an item naming "looks/Looks".
    void WriteLooks() {
        WriteFile("definitions/looks/Looks.json", R"({"type": "NPCSurvivorSkinConfigsSO",
            "m_visualPresets": [
              {"m_skinConfigs": [{}, {}, {}], "m_skinTones": [[0, 1], [2, 3]],
               "m_hairBeardTones": [[4, 5]], "m_blendShapeConfigs": [{"m_blendShapes": [1]}],
               "m_scales": [1.0, 1.1, 0.9, 1.2]},
              {"m_skinTones": [[6, 7]]}]})");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
    // A main weapon with a stack limit of 1, so a second one can neither join the first in its
    // slot nor go to a slot of another type. The equipment tests rely on that limit, and its item
    // id is the text they expect in the log.
    const MeleeWeaponSO* Knife() {
        WriteItem("Knife", R"({"type": "MeleeWeaponSO", "m_id": "MeleeSlashOnehandMachete",
            "m_category": "Weapon", "m_itemsActionType": "Equipable", "m_slotType": "MainWeapon",
            "m_maxStackPerSlot": 1, "m_weaponType": "Melee", "m_subType": "Knife"})");
        return platform::AssetDatabase::Load<MeleeWeaponSO>("items/Knife");
    }
};

// A stats preview a survivor window would register.
class FixedPreview : public platform::Component, public ICitySurvivorStatsPreview {
public:
    // Attack and armour differ from each other and from 0, so a swapped getter or a fallback to
    // the default preview would show up.
    int Attack() const override { return 31; }
    int Armor() const override { return 12; }
};

// Pins the state of a default-constructed record, which the other constructors and the save path
// build on: no portrait is -1, not 0, because 0 is a usable index.
TEST_F(CitySurvivorDataTest, AFreshRecordHasNoPortraitAndFiveEmptyEquipmentSlotsInOrder) {
    const CitySurvivorData fresh;
    EXPECT_EQ(fresh.ThumbnailIndex(), -1);
    EXPECT_TRUE(fresh.UniqueID().empty());
    EXPECT_EQ(fresh.Seed(), 0);
    EXPECT_EQ(fresh.ShortSeed(), 0);
    EXPECT_FALSE(fresh.Active());
    EXPECT_EQ(fresh.CitySurvivorItemID(), ItemIds::None);
    EXPECT_EQ(fresh.CitySurvivorStats().Attack(), 0);
    EXPECT_EQ(fresh.CitySurvivorStats().Armor(), 0);
    ASSERT_NE(fresh.Inventory(), nullptr);
    // The position of each slot type matters, not just its presence: the other tests reach the
    // weapon slot as GetSlot(0), so a changed order here would break them too.
    const InventorySlotType order[] = {InventorySlotType::MainWeapon, InventorySlotType::Chest,
                                       InventorySlotType::Head, InventorySlotType::Legs,
                                       InventorySlotType::Feet};
    ASSERT_EQ(fresh.Inventory()->SlotCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const InventorySlot* slot = fresh.Inventory()->GetSlot(i);
        EXPECT_EQ(slot->SlotType(), order[i]) << i;
        EXPECT_TRUE(slot->IsEmpty()) << i;
        EXPECT_TRUE(slot->AutoApply()) << i;
    }
    EXPECT_EQ(fresh.Inventory()->GetSlot(0)->SlotTag(), "MainItem");
}

// The short seed must cost the random stream exactly one draw. An extra or missing draw in the
// constructor would shift the values drawn after it, and the same seed would then generate a
// different survivor.
TEST_F(CitySurvivorDataTest, AGeneratedRecordDrawsItsShortSeedAsTheNextDrawOfTheStream) {
    platform::Random::InitState(4242);
    // Two draws are recorded from a known state and the stream is then rewound. The constructor
    // has to reproduce the first, and the draw made after it has to match the second.
    const int expected = platform::Random::Range(0, 65535);
    const int next = platform::Random::Range(0, 65535);
    platform::Random::InitState(4242);
    const CitySurvivorData survivor(77, "id-1", Rarity::R4);
    EXPECT_EQ(survivor.ShortSeed(), expected);
    EXPECT_EQ(platform::Random::Range(0, 65535), next) << "exactly one draw";
    EXPECT_EQ(survivor.Seed(), 77);
    EXPECT_EQ(survivor.UniqueID(), "id-1");
    EXPECT_EQ(survivor.Rarity(), Rarity::R4);
    // The integer range excludes its upper bound, so Range(0, 65535) ends at 65534. Two hundred
    // seeds sample that range, and none may leave it.
    for (int seed = 0; seed < 200; ++seed) {
        platform::Random::InitState(seed);
        const int shortSeed = CitySurvivorData(seed, "x", Rarity::R1).ShortSeed();
        ASSERT_GE(shortSeed, 0);
        ASSERT_LE(shortSeed, 65534);
    }
}

// Resetting the stream to the same state before both calls would make the ids equal if they were
// drawn from it. They have to differ, so generating from one seed twice still gives two distinct
// survivors.
TEST_F(CitySurvivorDataTest, UniqueIdsAreRandomTextGuidsNotDerivedFromTheSeed) {
    platform::Random::InitState(5);
    const std::string a = CitySurvivorData::NewUniqueID();
    platform::Random::InitState(5);
    const std::string b = CitySurvivorData::NewUniqueID();
    EXPECT_NE(a, b);
    // 32 hexadecimal digits plus four dashes make 36 characters. The dashes at 8, 13, 18 and 23
    // split the text into groups of 8, 4, 4, 4 and 12, and the letters are lower case.
    ASSERT_EQ(a.size(), 36u);
    for (size_t i : {8u, 13u, 18u, 23u})
        EXPECT_EQ(a[i], '-') << a;
    for (char c : a)
        EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << a;
}

// One survivor goes through all the steps, so each expected total builds on the ones before it.
TEST_F(CitySurvivorDataTest, AttributePointsAddToTheirEntryOrAppendOne) {
    CitySurvivorData survivor;
    EXPECT_EQ(survivor.GetAttributesPoints(Attribute::Crafting), 0);
    struct Step {
        Attribute type;
        int add;
        int total;
        size_t entries;
    };
    // Crafting starts at 3 with one entry, Military appends a second with 2, Crafting then grows
    // to 3 + 4 = 7 without a third entry, and a negative amount takes Military from 2 to 1.
    const Step steps[] = {
        {Attribute::Crafting, 3, 3, 1},
        {Attribute::Military, 2, 2, 2},
        {Attribute::Crafting, 4, 7, 2},
        {Attribute::Military, -1, 1, 2},
    };
    for (const Step& step : steps) {
        // A value that no step can produce, so a call that failed to write the out parameter would
        // be noticed.
        int total = -99;
        survivor.AddPointsToAttribute(step.type, step.add, total);
        EXPECT_EQ(total, step.total);
        EXPECT_EQ(survivor.GetAttributesPoints(step.type), step.total);
        EXPECT_EQ(survivor.AttributePointsList().size(), step.entries);
    }
    EXPECT_EQ(survivor.GetAttributesPoints(Attribute::Survival), 0);
    // Entries stay in the order in which their attributes were first added; the later addition to
    // Crafting did not move it.
    EXPECT_EQ(survivor.AttributePointsList()[0].CitySurvivorAttributeType(), Attribute::Crafting);
}

// Each counter is driven through the same three values by member pointers: untouched it reads 0,
// -3 is stored as 0, and 41 is kept as it is.
TEST_F(CitySurvivorDataTest, NegativeCountersAreStoredAsZero) {
    using Setter = void (CitySurvivorStatsData::*)(int);
    using Getter = int (CitySurvivorStatsData::*)() const;
    const std::pair<Setter, Getter> counters[] = {
        {&CitySurvivorStatsData::SetDaysInShelter, &CitySurvivorStatsData::DaysInShelter},
        {&CitySurvivorStatsData::SetKilledZombies, &CitySurvivorStatsData::KilledZombies},
        {&CitySurvivorStatsData::SetKilledHumans, &CitySurvivorStatsData::KilledHumans},
    };
    CitySurvivorData survivor;
    for (const auto& [set, get] : counters) {
        CitySurvivorStatsData& stats = survivor.CitySurvivorStatsData();
        EXPECT_EQ((stats.*get)(), 0);
        (stats.*set)(-3);
        EXPECT_EQ((stats.*get)(), 0);
        (stats.*set)(41);
        // Read through a new call of the accessor, not through `stats`, which shows that the
        // survivor hands out its own counters by reference and not a copy.
        EXPECT_EQ((survivor.CitySurvivorStatsData().*get)(), 41);
    }
}

// Both forms of Clone are compared with a source in which nearly every field was moved off its
// default, since a field forgotten by the copy would otherwise pass by reading the default on both
// sides.
TEST_F(CitySurvivorDataTest, AClonesEquipmentAttributesAndCountersAreItsOwn) {
    const MeleeWeaponSO* knife = Knife();
    ASSERT_NE(knife, nullptr);
    CitySurvivorData source(9, "source", Rarity::R2);
    source.SetName("Ann Smith");
    source.SetIsFemale(true);
    source.SetThumbnailIndex(3);
    source.SetProfession(CitySurvivorProfessionTypes::Doctor);
    int total = 0;
    source.AddPointsToAttribute(Attribute::Survival, 5, total);
    source.CitySurvivorStatsData().SetDaysInShelter(6);
    source.SetEquipableItem(knife, InventorySlotType::MainWeapon);

    const std::unique_ptr<CitySurvivorData> named = source.Clone("copy");
    const std::unique_ptr<CitySurvivorData> fresh = source.Clone();
    EXPECT_EQ(named->UniqueID(), "copy");
    // Without an argument the clone draws its own id; with one it takes the given text. In neither
    // case does it keep the id of the source.
    EXPECT_NE(fresh->UniqueID(), source.UniqueID());
    EXPECT_EQ(fresh->UniqueID().size(), 36u);
    for (const CitySurvivorData* copy : {named.get(), fresh.get()}) {
        EXPECT_EQ(copy->Name(), "Ann Smith");
        EXPECT_EQ(copy->Seed(), 9);
        EXPECT_EQ(copy->ShortSeed(), source.ShortSeed());
        EXPECT_TRUE(copy->IsFemale());
        EXPECT_EQ(copy->ThumbnailIndex(), 3);
        EXPECT_EQ(copy->ProfessionType(), CitySurvivorProfessionTypes::Doctor);
        EXPECT_EQ(copy->Rarity(), Rarity::R2);
        EXPECT_EQ(copy->GetAttributesPoints(Attribute::Survival), 5);
        EXPECT_EQ(copy->CitySurvivorStatsData().DaysInShelter(), 6);
        ASSERT_FALSE(copy->Inventory()->GetSlot(0)->IsEmpty());
        // A different inventory object with the same knife in it: the equipment was duplicated,
        // not shared.
        EXPECT_NE(copy->Inventory(), source.Inventory());
    }

    // Emptying the slot, adding points and lowering the days are done on the clone only. The
    // source must keep its knife, its 5 points and its 6 days; a shared inventory or list would
    // change along with the clone.
    named->Inventory()->GetSlot(0)->Clean();
    named->AddPointsToAttribute(Attribute::Survival, 2, total);
    named->CitySurvivorStatsData().SetDaysInShelter(1);
    EXPECT_FALSE(source.Inventory()->GetSlot(0)->IsEmpty());
    EXPECT_EQ(source.GetAttributesPoints(Attribute::Survival), 5);
    EXPECT_EQ(source.CitySurvivorStatsData().DaysInShelter(), 6);
    EXPECT_EQ(source.UniqueID(), "source");
}

// A refused item must be reported and must leave the equipment exactly as it was.
TEST_F(CitySurvivorDataTest, EquippingWithoutAFreeSlotOfTheTypeIsLoggedAndKeepsTheSlots) {
    const MeleeWeaponSO* knife = Knife();
    ASSERT_NE(knife, nullptr);
    CitySurvivorData survivor;
    // Capturing starts before the first, successful call, so the error count of 0 after it proves
    // that a normal equip is silent.
    platform::LogCapture log;
    survivor.SetEquipableItem(knife, InventorySlotType::MainWeapon);
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
    ASSERT_FALSE(survivor.Inventory()->GetSlot(0)->IsEmpty());
    EXPECT_EQ(survivor.Inventory()->GetSlot(0)->Quantity(), 1);
    // The only main weapon slot is now taken and the knife does not stack, so this call finds no
    // room. The quantity stays 1, and the knife does not spill over into the four other slots.
    survivor.SetEquipableItem(knife, InventorySlotType::MainWeapon);
    EXPECT_TRUE(log.Contains(
        "[ERROR] MeleeSlashOnehandMachete can not be added into city survivor inventory."));
    EXPECT_EQ(survivor.Inventory()->GetSlot(0)->Quantity(), 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(survivor.Inventory()->GetSlot(i)->IsEmpty()) << i;
}

// Covers each reason for refusing an item and then the accepted case, where the look must be
// reproducible from the random stream.
TEST_F(CitySurvivorDataTest, OnlyASurvivorItemWithALookAssetGivesTheSurvivorItsIdAndALook) {
    WriteLooks();
    const GameItemSO* knife = Knife();
    const CitySurvivorSO* wrongCategory = SurvivorItem("Odd", "Weapon", "looks/Looks");
    const CitySurvivorSO* noLooks = SurvivorItem("Bare", "CitySurvivor", "");
    const CitySurvivorSO* good = SurvivorItem("Good", "CitySurvivor", "looks/Looks");
    ASSERT_NE(knife, nullptr);
    ASSERT_NE(wrongCategory, nullptr);
    ASSERT_NE(noLooks, nullptr);
    ASSERT_NE(good, nullptr);

    struct Refusal {
        const GameItemSO* item;
        const char* message;
    };
    // One row per check: an item of another class, no item at all (reported under the name None),
    // a survivor item with the wrong category, and a survivor item without a look asset. The texts
    // differ, so a row also proves which check stopped it.
    const Refusal refusals[] = {
        {knife, "[ERROR] The item MeleeSlashOnehandMachete needs to be CitySurvivorSO."},
        {nullptr, "[ERROR] The item None needs to be CitySurvivorSO."},
        {wrongCategory, "[ERROR] Item category needs to be CitySurvivor."},
        {noLooks, "[ERROR] The var NpcSurvivorSkinConfigsSO can not be null."},
    };
    for (const Refusal& refusal : refusals) {
        CitySurvivorData survivor;
        // The survivor first takes a valid item, so its id is no longer the default. Only then can
        // the comparison after the refusal tell "left unchanged" from "reset to None".
        survivor.SetCitySurvivorID(good);
        const ItemIds id = survivor.CitySurvivorItemID();
        const SkinConfigData look = survivor.SkinConfigData();
        platform::LogCapture log;
        survivor.SetCitySurvivorID(refusal.item);
        EXPECT_TRUE(log.Contains(refusal.message)) << refusal.message;
        EXPECT_EQ(survivor.CitySurvivorItemID(), id) << refusal.message;
        EXPECT_EQ(survivor.SkinConfigData(), look) << refusal.message;
    }

    // Accepted: the id and six draws from the stream, the preset first.
    platform::Random::InitState(12);
    const SkinConfigData expected = good->NpcSurvivorSkinConfigsSO()->GetRandomSkinConfigData();
    // Rewound to the same state, so SetCitySurvivorID has to make the same draws as the direct
    // call on the asset. A draw made before choosing the look would give a different result.
    platform::Random::InitState(12);
    CitySurvivorData survivor;
    survivor.SetCitySurvivorID(good);
    EXPECT_EQ(survivor.CitySurvivorItemID(), ItemIds::CitySurvivorFemale2);
    EXPECT_EQ(survivor.SkinConfigData(), expected);
}

// The survivor does not own its preview, so the reference has to cope with a wrong object and with
// one destroyed while still registered. In both cases attack and armour fall back to 0.
TEST_F(CitySurvivorDataTest, TheStatsPreviewIsTheRegisteredOneWhileItLives) {
    CitySurvivorData survivor;
    auto* object = platform::GameObject::Create("Preview");
    auto* preview = object->AddComponent<FixedPreview>();
    survivor.SetCitySurvivorStats(preview);
    EXPECT_EQ(survivor.CitySurvivorStats().Attack(), 31);
    EXPECT_EQ(survivor.CitySurvivorStats().Armor(), 12);
    // The game object carries the preview component but is not itself one; the lookup does not
    // search its components.
    survivor.SetCitySurvivorStats(object);
    EXPECT_EQ(survivor.CitySurvivorStats().Attack(), 0) << "an object that is no preview";
    // Registered again before the destruction, because otherwise the zeros below would only repeat
    // the result of the wrong object.
    survivor.SetCitySurvivorStats(preview);
    platform::Object::DestroyImmediate(object);
    EXPECT_EQ(survivor.CitySurvivorStats().Attack(), 0);
    EXPECT_EQ(survivor.CitySurvivorStats().Armor(), 0);
}

// One survivor with a value for each kind of field, then small inputs with a single bad value
// each.
TEST_F(CitySurvivorDataTest, AnAuthoredSurvivorReadsEveryFieldAndReportsBadOnes) {
    // Called for its side effect as well: it writes the file that the key "items/Knife" in the
    // equipment list below refers to.
    ASSERT_NE(Knife(), nullptr);
    const auto read = [](std::string_view text, CitySurvivorData& survivor,
                         platform::ContentErrors& errors) {
        nlohmann::json node;
        EXPECT_TRUE(platform::ParseJsonText(text, "fixed.json", node, errors));
        platform::JsonReader reader(node, "fixed.json", "", errors);
        const bool ok = survivor.Deserialize(reader);
        // Finish stands first in the condition so that it runs even when Deserialize has failed;
        // with the operands swapped, a failed read would skip it.
        return reader.Finish() && ok;
    };
    platform::ContentErrors errors;
    CitySurvivorData fixed;
    ASSERT_TRUE(read(R"({"m_seed": 41, "m_name": "Ada Stone", "m_isFemale": true,
        "m_rarity": "R5", "m_professionType": "Doctor", "m_shortSeed": 1234,
        "m_citySurvivorItemID": "CitySurvivorFemale1",
        "m_attributePointsList": [{"m_citySurvivorAttributeType": "Survival", "m_points": 4}],
        "m_skinConfigData": {"m_indexVisualPreset": 1, "m_scaleIndex": 2},
        "m_citySurvivorStatsData": {"m_daysInShelter": 12, "m_killedZombies": 30,
                                    "m_survivorLanguageType": "Irish"},
        "m_equipment": ["items/Knife"]})",
                     fixed, errors))
        << errors.ToString();
    EXPECT_EQ(fixed.Seed(), 41);
    EXPECT_EQ(fixed.Name(), "Ada Stone");
    EXPECT_TRUE(fixed.IsFemale());
    EXPECT_EQ(fixed.Rarity(), Rarity::R5);
    EXPECT_EQ(fixed.ProfessionType(), CitySurvivorProfessionTypes::Doctor);
    EXPECT_EQ(fixed.ShortSeed(), 1234);
    EXPECT_EQ(fixed.CitySurvivorItemID(), ItemIds::CitySurvivorFemale1);
    EXPECT_EQ(fixed.GetAttributesPoints(Attribute::Survival), 4);
    // Only the preset and the scale index were given, the first and the sixth argument; the four
    // indices between them stay 0.
    EXPECT_EQ(fixed.SkinConfigData(), SkinConfigData(1, 0, 0, 0, 0, 2));
    EXPECT_EQ(fixed.CitySurvivorStatsData().DaysInShelter(), 12);
    EXPECT_EQ(fixed.CitySurvivorStatsData().KilledZombies(), 30);
    EXPECT_EQ(fixed.CitySurvivorStatsData().SurvivorLanguageType(), SurvivorLanguageTypes::Irish);
    EXPECT_FALSE(fixed.Inventory()->GetSlot(0)->IsEmpty()) << "the knife in the weapon slot";

    struct Bad {
        const char* json;
        const char* field;
    };
    // 65535 is one above the largest short seed, 65534. Two knives compete for the single weapon
    // slot, so an item that finds no slot is an error here and not just a log line. The others are
    // an unknown item key, a negative index and a rarity name that does not exist.
    const Bad bad[] = {
        {R"({"m_shortSeed": 65535})", "m_shortSeed"},
        {R"({"m_equipment": ["items/Nothing"]})", "m_equipment"},
        {R"({"m_equipment": ["items/Knife", "items/Knife"]})", "m_equipment"},
        {R"({"m_skinConfigData": {"m_indexSkin": -1}})", "m_indexSkin"},
        {R"({"m_rarity": "R9"})", "m_rarity"},
    };
    for (const Bad& b : bad) {
        platform::ContentErrors badErrors;
        CitySurvivorData survivor;
        EXPECT_FALSE(read(b.json, survivor, badErrors)) << b.json;
        // The error has to name the offending field, so that whoever edits the content can find
        // it.
        EXPECT_NE(badErrors.ToString().find(b.field), std::string::npos) << badErrors.ToString();
    }
}

// Special points are counted first, up to 12, and normal points get what is left, but at most 10.
// With 8 normal and 6 special, 12 - 6 leaves 6 normal; with 3 and 20, special takes all 12 and
// normal gets 0; with 25 and 0, normal stops at 10.
TEST(GlobalAttributePointsDataTest, SpecialPointsTakePrecedenceInsideTheTotalCap) {
    struct Case {
        int normal, special;
        int normalPoints, specialPoints, total;
    };
    const Case cases[] = {
        {15, 0, 10, 0, 10}, {8, 6, 6, 6, 12},   {3, 20, 0, 12, 12}, {25, 0, 10, 0, 10},
        {-4, -1, 0, 0, 0},  {10, 2, 10, 2, 12}, {10, 3, 9, 3, 12},  {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const GlobalAttributePointsData points(Attribute::Military, c.normal, c.special);
        EXPECT_EQ(points.CitySurvivorAttributeType, Attribute::Military);
        EXPECT_EQ(points.NormalPoints, c.normalPoints) << c.normal << "," << c.special;
        EXPECT_EQ(points.SpecialPoints, c.specialPoints) << c.normal << "," << c.special;
        EXPECT_EQ(points.TotalPoints(), c.total) << c.normal << "," << c.special;
        // The raw sums survive the caps, including negative ones: -4 and -1 give capped totals of
        // 0 but an unclamped total of -5.
        EXPECT_EQ(points.NormalPointsUnclamped, c.normal);
        EXPECT_EQ(points.SpecialPointsUnclamped, c.special);
        EXPECT_EQ(points.TotalPointsUnclamped(), c.normal + c.special);
    }
}

}  // namespace
}  // namespace game
