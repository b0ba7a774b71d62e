// Drawing recruits from a seed: the same seed gives the same survivor but for
// its unique id, the game's random stream is left where it was, points are
// capped per attribute, a walkie-talkie is spent only once its recruit is
// shown, and a hired recruit joins the city.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorPresentationWindow.h"
#include "city_survivors/CitySurvivorProfessionTableSO.h"
#include "city_survivors/CitySurvivorSO.h"
#include "city_survivors/CitySurvivorStatsTableSO.h"
#include "city_survivors/CitySurvivorsLootRarityPointTable.h"
#include "city_survivors/CitySurvivorsNamesSO.h"
#include "city_survivors/NPCSurvivorSkinConfigsSO.h"
#include "city_survivors/RarityPointsTableSO.h"
#include "flow/GameController.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/loot/CitySurvivorEquipmentTableSO.h"
#include "items/loot/LootTableSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"
#include "ui/popups/DualOptionPopUp.h"
#include "ui/popups/PopupsTestSupport.h"

namespace game {
namespace {

using platform::AssetDatabase;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using Attr = CitySurvivorAttributeTypes;

// A walkie-talkie made in code with the generation data a test gives it.
class TestWalkie : public WalkieSO {
public:
    explicit TestWalkie(game::CitySurvivorGenerationData data) {
        m_id = ItemIds::Walkie1;
        m_category = ItemCategories::Walkie;
        m_maxStackPerSlot = 5;
        m_citySurvivorGenerationData = std::move(data);
    }
};

// A survivor item with a look asset of two presets, so the look draws count.
class TestSurvivorItem : public CitySurvivorSO {
public:
    TestSurvivorItem(ItemIds id, const NPCSurvivorSkinConfigsSO* looks) {
        m_id = id;
        m_category = ItemCategories::CitySurvivor;
        SetNpcSurvivorSkinConfigsSO(looks);
    }
};

NPCSurvivorSkinConfigsSO TwoLooks() {
    NPCSurvivorSkinConfigsSO looks;
    NPCSurvivorSkinConfigsSO::VisualPreset preset;
    preset.m_skinConfigs.resize(3);
    preset.m_skinTones = {{0, 0}, {1, 1}, {2, 2}};
    preset.m_hairBeardTones = {{0, 0}, {1, 1}};
    preset.m_blendShapeConfigs.resize(2);
    preset.m_scales = {0.9f, 1.0f, 1.1f};
    looks.SetVisualPresets({preset, preset});
    return looks;
}

DistributionPointPreset EvenPreset(std::vector<Attr> attributes) {
    DistributionPointPreset preset;
    for (Attr a : attributes)
        preset.m_distributionPoints.emplace_back(a, 1.0f);
    return preset;
}

CitySurvivorGenerationData Generation(Rarity min, Rarity max, DistributionPointPreset preset) {
    CitySurvivorGenerationData data;
    data.m_minRarity = min;
    data.m_maxRarity = max;
    data.m_distributionPointPreset = std::move(preset);
    return data;
}

// One rarity table per point count asked for, rarities R1, R2, ...
struct PointTables {
    explicit PointTables(std::vector<int> points) {
        for (size_t i = 0; i < points.size(); ++i)
            tables.emplace_back(static_cast<Rarity>(i + 1),
                                std::vector<PointAndWeight>{{points[i], 1.0f}});
        std::vector<LootTableRarities> entries;
        for (const RarityPointsTableSO& t : tables)
            entries.emplace_back(&t, 1.0f);
        set = std::make_unique<CitySurvivorsLootRarityPointTable>(std::move(entries));
    }
    std::vector<RarityPointsTableSO> tables;
    std::unique_ptr<CitySurvivorsLootRarityPointTable> set;
};

int PointsOf(const CitySurvivorData& s, Attr type) {
    for (const AttributePoints& a : s.AttributePointsList())
        if (a.CitySurvivorAttributeType() == type)
            return a.Points();
    return 0;
}

// Generation on the shipped item, weapon, survivor item, name, profession and
// stats content; the rarity tables are the test's own.
class SurvivorGenerationTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LootTableSO::RunOnStart();
        AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) + "/definitions");
        // The shipped survivor items, each with the test's look asset.
        std::vector<const GameItemSO*> items;
        for (const GameItemSO* item : AssetDatabase::LoadAll<GameItemSO>("items")) {
            if (item->Category() != ItemCategories::CitySurvivor) {
                items.push_back(item);
                continue;
            }
            m_survivorItems.push_back(std::make_unique<TestSurvivorItem>(item->Id(), &m_looks));
            items.push_back(m_survivorItems.back().get());
        }
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();
        m_saves = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
        m_factory = MakeFactory();
    }
    void TearDown() override {
        LootTableSO::RunOnStart();
        AssetDatabase::Reset();
        EngineTest::TearDown();
    }

    CitySurvivorFactoryManager* MakeFactory() {
        auto* factory = GameObject::Create("Factory")->AddComponent<CitySurvivorFactoryManager>();
        factory->SetTables(
            m_points.set.get(),
            AssetDatabase::Load<CitySurvivorsNamesSO>("citysurvivors/SurvivorNames"),
            AssetDatabase::LoadAll<CitySurvivorProfessionTableSO>("citysurvivors"),
            AssetDatabase::LoadAll<CitySurvivorEquipmentTableSO>("loot"),
            AssetDatabase::Load<LootTableSO>("loot/CitySurvivorItems"),
            AssetDatabase::Load<CitySurvivorStatsTableSO>("citysurvivors/SurvivorStats"));
        return factory;
    }

    PointTables m_points{{4, 7, 12, 30}};
    NPCSurvivorSkinConfigsSO m_looks = TwoLooks();
    std::vector<std::unique_ptr<TestSurvivorItem>> m_survivorItems;
    SaveGameManager* m_saves = nullptr;
    CitySurvivorFactoryManager* m_factory = nullptr;
};

TEST_F(SurvivorGenerationTest, OneSeedGivesTheSameSurvivorButForItsUniqueId) {
    const CitySurvivorGenerationData data = Generation(
        Rarity::R1, Rarity::R3,
        EvenPreset({Attr::Survival, Attr::Military, Attr::Intelligence, Attr::Crafting}));
    const std::vector<std::vector<float>> weights =
        m_saves->SerializableGameData().SurvivorRaritiesWeights();
    std::vector<std::unique_ptr<CitySurvivorData>> made;
    for (int run = 0; run < 2; ++run) {
        // The same picker states: the stored weights, the loot tables' recent
        // rewards and a fresh attribute picker.
        m_saves->SerializableGameData().SetSurvivorRaritiesWeights(weights);
        LootTableSO::RunOnStart();
        made.push_back(MakeFactory()->GenerateCitySurvivorData(data, 123456));
        ASSERT_NE(made.back(), nullptr);
    }
    const CitySurvivorData& a = *made[0];
    const CitySurvivorData& b = *made[1];
    EXPECT_NE(a.UniqueID(), b.UniqueID());
    EXPECT_EQ(a.UniqueID().size(), 36u);
    EXPECT_EQ(a.Seed(), 123456);
    EXPECT_EQ(a.Rarity(), b.Rarity());
    EXPECT_EQ(a.ShortSeed(), b.ShortSeed());
    ASSERT_EQ(a.AttributePointsList().size(), b.AttributePointsList().size());
    for (size_t i = 0; i < a.AttributePointsList().size(); ++i) {
        EXPECT_EQ(a.AttributePointsList()[i].CitySurvivorAttributeType(),
                  b.AttributePointsList()[i].CitySurvivorAttributeType());
        EXPECT_EQ(a.AttributePointsList()[i].Points(), b.AttributePointsList()[i].Points());
    }
    EXPECT_EQ(a.ProfessionType(), b.ProfessionType());
    EXPECT_NE(a.ProfessionType(), CitySurvivorProfessionTypes::None);
    ASSERT_NE(a.Inventory(), nullptr);
    ASSERT_NE(a.Inventory()->GetSlot(0)->InventoryItem(), nullptr) << "a weapon is given";
    EXPECT_EQ(a.Inventory()->GetSlot(0)->InventoryItem(),
              b.Inventory()->GetSlot(0)->InventoryItem());
    EXPECT_EQ(a.CitySurvivorItemID(), b.CitySurvivorItemID());
    EXPECT_NE(a.CitySurvivorItemID(), ItemIds::None);
    EXPECT_EQ(a.IsFemale(), b.IsFemale());
    EXPECT_FALSE(a.Name().empty());
    EXPECT_EQ(a.Name(), b.Name());
    const SkinConfigData skinA = a.SkinConfigData(), skinB = b.SkinConfigData();
    EXPECT_EQ(skinA.IndexVisualPreset(), skinB.IndexVisualPreset());
    EXPECT_EQ(skinA.IndexClothing(), skinB.IndexClothing());
    EXPECT_EQ(skinA.IndexSkin(), skinB.IndexSkin());
    EXPECT_EQ(skinA.IndexHairBear(), skinB.IndexHairBear());
    EXPECT_EQ(skinA.IndexBlendShape(), skinB.IndexBlendShape());
    EXPECT_EQ(skinA.ScaleIndex(), skinB.ScaleIndex());
    EXPECT_EQ(a.CitySurvivorStatsData().SurvivorLanguageType(),
              b.CitySurvivorStatsData().SurvivorLanguageType());
    EXPECT_NE(a.CitySurvivorStatsData().SurvivorLanguageType(), SurvivorLanguageTypes::None);
    EXPECT_EQ(a.CitySurvivorStatsData().KilledZombies(), 0);
}

TEST_F(SurvivorGenerationTest, TheGamesRandomStreamIsLeftWhereItWas) {
    const CitySurvivorGenerationData data =
        Generation(Rarity::R1, Rarity::R4, EvenPreset({Attr::Survival, Attr::Military}));
    for (int32_t seed : {0, 7, -123456789, 2147483646}) {
        platform::Random::InitState(99);
        platform::Random::value();
        const platform::Random::State before = platform::Random::state();
        ASSERT_NE(m_factory->GenerateCitySurvivorData(data, seed), nullptr) << seed;
        EXPECT_EQ(platform::Random::state(), before) << seed;
    }
}

TEST_F(SurvivorGenerationTest, PointsStopAtTheCapPerAttributeAndTheSurplusIsLost) {
    struct Case {
        Rarity rarity;  // R3: 12 points, R4: 30 points
        std::vector<Attr> preset;
        int expectedTotal;
    };
    const Case cases[] = {
        {Rarity::R3, {Attr::Survival, Attr::Military, Attr::Intelligence, Attr::Crafting}, 12},
        {Rarity::R4, {Attr::Survival, Attr::Military}, 10},
        {Rarity::R3, {Attr::Crafting}, 5},
    };
    for (const Case& c : cases) {
        // The attribute picker keeps the first preset it meets: a fresh
        // factory for each.
        CitySurvivorFactoryManager* factory = MakeFactory();
        auto survivor = factory->GenerateCitySurvivorData(
            Generation(c.rarity, c.rarity, EvenPreset(c.preset)), 5);
        ASSERT_NE(survivor, nullptr);
        int total = 0;
        for (const AttributePoints& a : survivor->AttributePointsList()) {
            EXPECT_LE(a.Points(), CitySurvivorFactoryManager::DEFAULT_MAX_POINTS_PER_ATTRIBUTE);
            total += a.Points();
        }
        EXPECT_EQ(total, c.expectedTotal);
        // Highest points first.
        const auto& list = survivor->AttributePointsList();
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_GE(list[i - 1].Points(), list[i].Points());
    }
}

TEST_F(SurvivorGenerationTest, AnAttributeCappedForOneSurvivorStillGoesToTheNext) {
    const CitySurvivorGenerationData data =
        Generation(Rarity::R4, Rarity::R4, EvenPreset({Attr::Military, Attr::Survival}));
    for (int32_t seed : {1, 2}) {
        auto survivor = m_factory->GenerateCitySurvivorData(data, seed);
        ASSERT_NE(survivor, nullptr);
        EXPECT_EQ(PointsOf(*survivor, Attr::Military), 5) << seed;
        EXPECT_EQ(PointsOf(*survivor, Attr::Survival), 5) << seed;
    }
}

TEST_F(SurvivorGenerationTest, WithoutATableInTheBoundsNothingIsGeneratedAndNothingChanges) {
    m_factory->GenerateCitySurvivorData(
        Generation(Rarity::R1, Rarity::R1, EvenPreset({Attr::Military})), 1);
    const auto weights = m_saves->SerializableGameData().SurvivorRaritiesWeights();
    const platform::Random::State before = platform::Random::state();
    LogCapture log;
    EXPECT_EQ(m_factory->GenerateCitySurvivorData(
                  Generation(Rarity::R5, Rarity::R5, EvenPreset({Attr::Military})), 1),
              nullptr);
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[ERROR] No city survivor rarity table can be picked between R5 and R5."));
    EXPECT_EQ(platform::Random::state(), before);
    EXPECT_EQ(m_saves->SerializableGameData().SurvivorRaritiesWeights(), weights);
}

TEST_F(SurvivorGenerationTest, AFixedSurvivorIsHandedOutAsAuthoredWithANewUniqueId) {
    CitySurvivorGenerationData data;
    CitySurvivorData fixed(std::string("fixed-id"));
    fixed.SetName("Ada Hart");
    fixed.SetProfession(CitySurvivorProfessionTypes::Doctor);
    int total = 0;
    fixed.AddPointsToAttribute(Attr::Intelligence, 4, total);
    data.m_citySurvivorsFixed.push_back(fixed);
    const auto before = m_saves->SerializableGameData().SurvivorRaritiesWeights();
    auto survivor = m_factory->GenerateCitySurvivorData(data, 42);
    ASSERT_NE(survivor, nullptr);
    EXPECT_NE(survivor->UniqueID(), "fixed-id");
    EXPECT_EQ(survivor->Name(), "Ada Hart");
    EXPECT_EQ(survivor->ProfessionType(), CitySurvivorProfessionTypes::Doctor);
    EXPECT_EQ(PointsOf(*survivor, Attr::Intelligence), 4);
    EXPECT_EQ(m_saves->SerializableGameData().SurvivorRaritiesWeights(), before)
        << "no picker changes";
}

TEST(SurvivorFirstAttributeTest, ATieIsBrokenByOneDrawForEachEqualEntry) {
    const std::vector<AttributePoints> tie = {
        {Attr::Military, 3}, {Attr::Survival, 3}, {Attr::Crafting, 1}};
    for (int32_t seed = 0; seed < 8; ++seed) {
        platform::Random::InitState(seed);
        const bool second = platform::Random::Range(0, 2) == 1;
        const platform::Random::State afterOneDraw = platform::Random::state();
        platform::Random::InitState(seed);
        const AttributePoints* first = CitySurvivorFactoryManager::GetFirstAttribute(tie);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->CitySurvivorAttributeType(), second ? Attr::Survival : Attr::Military)
            << seed;
        EXPECT_EQ(platform::Random::state(), afterOneDraw) << "one draw for one tie";
    }
    const std::vector<AttributePoints> clear = {{Attr::Crafting, 1}, {Attr::Military, 4}};
    const platform::Random::State before = platform::Random::state();
    EXPECT_EQ(CitySurvivorFactoryManager::GetFirstAttribute(clear)->CitySurvivorAttributeType(),
              Attr::Military);
    EXPECT_EQ(platform::Random::state(), before) << "no draw without a tie";
    EXPECT_EQ(CitySurvivorFactoryManager::GetFirstAttribute({}), nullptr);
}

// The walkie-talkie in the player's bag, the presentation window on a game
// UI, and the city of the main local player.
class WalkieRecruitTest : public testing::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        GameController* game = GameObject::Create("Game")->AddComponent<GameController>();
        m_player = game->RegisterNewPlayer(true, "Me", "me", 1, 0.0f, Teams::TeamA);
        m_saves = GameObject::Create("Saves")->AddComponent<SaveGameManager>();

        m_window = AddWindow<CitySurvivorPresentationWindow>(WindowTypes::CitySurvivorPresentation,
                                                             "Presentation");
        auto* passport = Child(m_window->gameObject(), "Passport")
                             ->AddComponent<CitySurvivorPreviewInfoDataModule>();
        m_name = Label(passport, "Name");
        m_hire = MakeButton(passport, "Hire");
        m_discard = MakeButton(passport, "Discard");
        CitySurvivorInfoDataModuleBase::Parts parts;
        parts.nameText = m_name;
        parts.greenButton = m_hire;
        parts.redButton = m_discard;
        passport->SetParts(parts);
        m_window->SetParts(passport, nullptr, {});
        m_dual = AddWindow<DualOptionPopUp>(WindowTypes::DualOption, "DualOption");
        m_dual->SetTitleLabel(Label<VantorText>(m_dual, "Title"));
        m_dual->SetDescriptionLabel(Label<VantorText>(m_dual, "Description"));
        m_dual->SetAcceptButton(MakeButton(m_dual, "Accept"));
        m_dual->SetCancelButton(MakeButton(m_dual, "Cancel"));
        Start({m_window, m_dual});

        m_factory = GameObject::Create("Factory")->AddComponent<CitySurvivorFactoryManager>();
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems({&m_survivorItem});
        database->Init();
        m_survivorItemsTable.m_type = LootTableType::Fixed;
        m_survivorItemsTable.m_fixedItems.emplace_back(&m_survivorItem, 100.0f);
        m_factory->SetTables(m_points.set.get(), &m_names, {}, {}, &m_survivorItemsTable, nullptr);

        m_body = GameObject::Create("Survivor");
        m_user = m_body->AddComponent<SurvivorInventoryUser>();
        m_user->SetInventories(&m_equipment, &m_bag);
    }
    void TearDown() override {
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        PopupTest::TearDown();
    }

    // Puts two walkie-talkies of the data into the bag's first slot.
    InventorySlot* GiveWalkies(const TestWalkie& walkie) {
        m_bag.AddItem(0,
                      InventorySlot(InventorySlotType::All, &walkie, 2, Rarity::R1, 1.0f, nullptr));
        return m_bag.GetSlot(0);
    }

    PointTables m_points{{3}};
    NPCSurvivorSkinConfigsSO m_looks = TwoLooks();
    TestSurvivorItem m_survivorItem{ItemIds::CitySurvivorFemale2, &m_looks};
    LootTableSO m_survivorItemsTable;
    CitySurvivorsNamesSO m_names{{CitySurvivorName("Bob")}, {CitySurvivorName("Ann")}, {}};
    Inventory m_equipment{InventoryTypes::Equipment, 3, "Equipment", 0};
    Inventory m_bag{InventoryTypes::Bag, 4, "Bag", 0};
    SurvivorPlayer* m_player = nullptr;
    SaveGameManager* m_saves = nullptr;
    CitySurvivorPresentationWindow* m_window = nullptr;
    DualOptionPopUp* m_dual = nullptr;
    platform::Text* m_name = nullptr;
    VantorButton* m_hire = nullptr;
    VantorButton* m_discard = nullptr;
    CitySurvivorFactoryManager* m_factory = nullptr;
    GameObject* m_body = nullptr;
    SurvivorInventoryUser* m_user = nullptr;
};

TEST_F(WalkieRecruitTest, AWalkieWhoseRecruitCannotBeDrawnIsKeptAndNothingIsShown) {
    const TestWalkie walkie(Generation(Rarity::R4, Rarity::R5, EvenPreset({Attr::Military})));
    InventorySlot* slot = GiveWalkies(walkie);
    m_saves->SetAnythingChanged(false);
    LogCapture log;
    m_user->UseItem(slot, false, false);
    EXPECT_EQ(m_bag.GetItemCount(ItemIds::Walkie1), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "rarity table can be picked"));
    EXPECT_FALSE(m_window->IsOpened());
    EXPECT_FALSE(m_saves->AnythingChanged());
}

TEST_F(WalkieRecruitTest, AShownRecruitSpendsOneWalkieAndHiringPutsItInTheCity) {
    const TestWalkie walkie(Generation(Rarity::R1, Rarity::R1, EvenPreset({Attr::Military})));
    InventorySlot* slot = GiveWalkies(walkie);
    m_saves->SetAnythingChanged(false);
    m_user->UseItem(slot, false, false);
    EXPECT_EQ(m_bag.GetItemCount(ItemIds::Walkie1), 1);
    ASSERT_TRUE(m_window->IsOpened());
    ASSERT_NE(m_window->PresentedSurvivor(), nullptr);
    EXPECT_TRUE(m_window->PresentationAnim());
    EXPECT_EQ(m_name->text(), "Ann") << "a female survivor item";
    EXPECT_TRUE(m_saves->AnythingChanged());
    EXPECT_TRUE(m_player->CityData().m_citySurvivorsData.empty())
        << "not in the city before hiring";

    CitySurvivorData* presented = m_window->PresentedSurvivor();
    {
        // The city has no bunkhouse: the recruit is hired but takes no bed.
        LogCapture log;
        Tap(m_hire);
        Frames(100);  // the passport's stamp shows first
        EXPECT_TRUE(log.Contains(
            LogType::Warning,
            "[WARNING] Can not active new city survivor because there are no beds available."));
    }
    EXPECT_FALSE(m_window->IsOpened());
    ASSERT_EQ(m_player->CityData().m_citySurvivorsData.size(), 1u);
    EXPECT_EQ(m_player->CityData().m_citySurvivorsData[0].get(), presented)
        << "the presented record itself joins the city";
    EXPECT_FALSE(presented->Active());

    // A second recruit discarded leaves the city as it was.
    m_user->UseItem(m_bag.GetSlot(0), false, false);
    ASSERT_TRUE(m_window->IsOpened());
    Tap(m_discard);
    ASSERT_TRUE(m_dual->IsActive()) << "discarding asks first";
    Tap(m_dual->AcceptButton());
    EXPECT_FALSE(m_window->IsOpened());
    EXPECT_EQ(m_player->CityData().m_citySurvivorsData.size(), 1u);
    EXPECT_EQ(m_bag.GetItemCount(ItemIds::Walkie1), 0);
}

}  // namespace
}  // namespace game
