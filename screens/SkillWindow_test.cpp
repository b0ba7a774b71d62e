/*
 * Tests the skill window against real players, inventories, transactions, analytics and saves
 * rather than mocks. The fixture builds that world around three skills and six points; OpenWindow
 * then loads a small template and opens it, and the tests act through button events or direct
 * calls. They compare the points, the Health stat, the player's skill list, the labels and the
 * recorded events before and after. The last test leaves the window aside and loads skill
 * definitions from a file.
 */
#include "screens/SkillWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/progress/SkillDatabase.h"
#include "actors/progress/SkillSO.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryTestSupport.h"
#include "items/transactions/TransactionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/Application.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Text.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SaveGameManager.h"
#include "save/SerializablePlayerData.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::GameObject;

// Health has to climb past its starting 100, up to 130 in these tests, so both force flags are
// set.
ActorStatSO Unbounded(ActorStatTypes type) {
    ActorStatSO so;
    so.m_actorStatType = type;
    so.m_forceFloatMin = true;
    so.m_forceFloatMax = true;
    return so;
}

// Each skill adds a fixed amount to Health, and the amounts differ, so the total tells which
// modifiers are active. The name key is the same for all, so a name label can't tell two skills
// apart.
SkillSO Skill(SkillType type, SkillFamilyType family, SkillTypeGrouped line, int cost,
              float health) {
    SkillSO skill;
    skill.m_type = type;
    skill.m_familyType = family;
    skill.m_typeGrouped = line;
    skill.m_skillPointCost = cost;
    skill.m_nameKey = "STURDY_NAME";
    skill.m_statsModifiers = {
        MakeActorStatModifier(ActorStatTypes::Health, ActorStatOperators::Add, health)};
    return skill;
}

// The main local player with a global inventory of skill points, a survivor
// with a Health stat of 100, the skill database, a transaction manager, a
// save manager and a window that is not opened yet.
class SkillWindowTest : public testing::InventoryTest {
protected:
    // The order matters: the base fixture comes first because the files and items below rely on
    // it, and the player exists before the survivor and the inventory are attached to it.
    void SetUp() override {
        InventoryTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        // Written below the test's own data path before the localization manager is created, so
        // its texts come from this table. Keys left out here, such as the cost and reset texts,
        // are not checked by the tests.
        WriteFile("localization/LOC_EN",
                  "SKILL_TREE_WINDOW_TITLE,Skills\nSKILL_LEARN,Learn\nSKILL_LEARNED,Learned\n"
                  "SKILL_LOCKED,Locked\nSKILL_POINTS,Points: [VALUE]\nSTURDY_NAME,Sturdy\n");
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        AnalyticsService::ResetForTests();
        // The service works with the fixture's tracker, so TearDown resets it before that member
        // goes away.
        AnalyticsService::Initialize(&m_tracker);

        m_points = Make({.id = ItemIds::SkillPoint, .maxStack = 255});
        m_rope = Make({.id = ItemIds::Rope, .maxStack = 10});
        StartDatabase();
        SurvivorPlayer::Init();
        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        m_player->InventoryPool().AddInventory(&m_global);
        // Six points are exactly enough for all three skills: 2 + 3 + 1.
        SetPoints(6);

        GameObject* survivorObject = GameObject::Create("Survivor");
        m_stats = survivorObject->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> stats = {{&m_healthSo, 100.0f}};
        m_stats->Initialize(&stats, nullptr);
        m_survivor = survivorObject->AddComponent<Survivor>();
        m_player->SetSurvivor(m_survivor);

        auto* skills = GameObject::Create("Skills")->AddComponent<SkillDatabase>();
        // Sturdy2 is listed before Sturdy1 on purpose: the window has to sort the line itself to
        // show the lowest tier first.
        skills->SetSkills({&m_sturdy2, &m_sturdy1, &m_organized});
        GameObject::Create("Transactions")->AddComponent<TransactionManager>();
        m_save = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
        // Lowered after the set-up, so a raised flag later on comes from what the test did.
        m_save->SetAnythingChanged(false);

        GameObject* go = GameObject::Create("SkillTree");
        // Switched off before the component is added, so the window starts out on an object that
        // was never active.
        go->SetActive(false);
        m_window = go->AddComponent<SkillWindow>();
    }
    void TearDown() override {
        // The pool holds the address of a fixture member, so it is taken out before that member is
        // destroyed.
        m_player->InventoryPool().RemoveInventory(&m_global);
        // Clears the main local player, which would otherwise reach the next test.
        SurvivorPlayer::Init();
        AnalyticsService::ResetForTests();
        platform::Application::SetDataPath(m_previousDataPath);
        InventoryTest::TearDown();
    }

    // Opens the window from a template naming the test's parts.
    void OpenWindow() {
        // Names only some of the window's parts: the tabs, the description, the value and the cost
        // are absent, so each test that opens it also covers optional parts. The tests therefore
        // switch families by calling SelectFamily.
        WriteFile("templates/SkillTreeTest.json", R"({ "name": "SkillTreeTest", "components": [
            { "type": "RectTransform" },
            { "type": "SkillWindow", "m_title": "Title", "m_skillName": "Name",
              "m_points": "Points", "m_learnButton": "Learn", "m_learnLabel": "Learn/Label",
              "m_resetButton": "Reset" } ],
          "children": [
            { "name": "Title", "components": [ { "type": "Text" } ] },
            { "name": "Name", "components": [ { "type": "Text" } ] },
            { "name": "Points", "components": [ { "type": "Text" } ] },
            { "name": "Reset", "components": [ { "type": "Button" }, { "type": "VantorButton" } ] },
            { "name": "Learn", "components": [ { "type": "Button" }, { "type": "VantorButton" } ],
              "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] } ] })");
        // The template's instance takes the place of the bare window made in SetUp; from here on
        // m_window means this one.
        GameObject* go = platform::Instantiate("SkillTreeTest");
        ASSERT_NE(go, nullptr);
        go->SetActive(false);
        m_window = go->GetComponent<SkillWindow>();
        ASSERT_NE(m_window, nullptr);
        ASSERT_TRUE(m_window->Initialize(WindowOpenModes::Single, nullptr));
        m_window->Open(false);
    }
    // Writes the slot directly, with no transaction and no refresh, so the labels keep their old
    // numbers until the window next refreshes. Zero empties the slot instead of leaving a stack of
    // none.
    void SetPoints(int points) {
        m_global.GetSlot(0)->SetInventoryItemData(
            points > 0 ? std::make_shared<InventoryItemData>(m_points, points, Rarity::None, 1.0f)
                       : nullptr);
    }
    int Points() const { return m_global.GetItemCount(ItemIds::SkillPoint); }
    float Health() const { return m_stats->GetTotalValue(ActorStatTypes::Health); }
    std::string Text(const char* path) const {
        platform::Transform* found = m_window->transform()->Find(path);
        auto* text = found != nullptr ? found->GetComponent<platform::Text>() : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }

    testing::RecordingTracker m_tracker;
    std::filesystem::path m_previousDataPath;
    const InventoryItemSO* m_points = nullptr;
    const InventoryItemSO* m_rope = nullptr;
    // A single slot, so one foreign item is enough to leave no room for returned points.
    Inventory m_global{InventoryTypes::Global, 1, "Global", 0};
    SurvivorPlayer* m_player = nullptr;
    Survivor* m_survivor = nullptr;
    ActorStatModule* m_stats = nullptr;
    SaveGameManager* m_save = nullptr;
    SkillWindow* m_window = nullptr;
    ActorStatSO m_healthSo = Unbounded(ActorStatTypes::Health);
    // Costs 2 and adds 10 Health; the second tier costs 3 and adds 20, so the full line takes 5
    // points and brings Health from 100 to 130.
    SkillSO m_sturdy1 =
        Skill(SkillType::Sturdy1, SkillFamilyType::Survival, SkillTypeGrouped::Sturdy, 2, 10.0f);
    SkillSO m_sturdy2 =
        Skill(SkillType::Sturdy2, SkillFamilyType::Survival, SkillTypeGrouped::Sturdy, 3, 20.0f);
    SkillSO m_organized = Skill(SkillType::Organized1, SkillFamilyType::Shelter,
                                SkillTypeGrouped::Organized, 1, 5.0f);
};

// Follows one purchase from the click to the points, the stat, the skill list, the save flag, the
// labels and the event, then buys the second tier by a direct call.
TEST_F(SkillWindowTest, TheLearnButtonPaysTheSkillAppliesItsModifierAndRecordsIt) {
    OpenWindow();
    EXPECT_EQ(Text("Title"), "Skills") << "texts from the localization tables";
    EXPECT_EQ(Text("Points"), "Points: 6");
    // The Survival tab: the Sturdy line, lowest tier first and chosen.
    const auto tiers = m_window->Tiers();
    // One line, not two: both Sturdy skills share it, and the Organized skill belongs to another
    // family.
    ASSERT_EQ(tiers.size(), 1u);
    EXPECT_EQ(tiers[0], (std::vector<const SkillSO*>{&m_sturdy1, &m_sturdy2}));
    ASSERT_EQ(m_window->SelectedSkill(), &m_sturdy1);
    EXPECT_EQ(Text("Name"), "Sturdy");
    EXPECT_EQ(Text("Learn/Label"), "Learn");

    VantorButton* learn = m_window->LearnButton();
    ASSERT_NE(learn, nullptr);
    // Raises the event a click would raise, so the subscription made in Open is tested along with
    // the purchase.
    learn->OnClickEvent.Invoke(learn->gameObject());
    // 6 - 2 = 4 points, and below 100 + 10 = 110 Health.
    EXPECT_EQ(Points(), 4);
    EXPECT_FLOAT_EQ(Health(), 110.0f);
    EXPECT_EQ(m_player->Skills(), (std::vector<const SkillSO*>{&m_sturdy1}));
    EXPECT_TRUE(m_save->AnythingChanged());
    EXPECT_EQ(Text("Learn/Label"), "Learned");
    EXPECT_EQ(Text("Points"), "Points: 4");
    const auto events = m_tracker.FieldsOf("get_skill");
    ASSERT_EQ(events.size(), 1u);
    // The level is the tier within the line and the maximum is the line's length, so the first of
    // two Sturdy tiers gives 1 and 2.
    EXPECT_EQ(events[0], (AnalyticsFields{{"skill_name", std::string("Sturdy")},
                                          {"skill_tree", std::string("Survival")},
                                          {"skill_level", int32_t{1}},
                                          {"max_skill_level", int32_t{2}},
                                          {"cost", int32_t{2}}}));

    // The next tier is now open; the Shelter tab shows its own line.
    EXPECT_EQ(m_window->Learn(&m_sturdy2), SkillWindow::LearnResult::Learned);
    // 4 - 3 = 1 point left; the second tier's modifier adds to the first: 110 + 20 = 130.
    EXPECT_EQ(Points(), 1);
    EXPECT_FLOAT_EQ(Health(), 130.0f);
    m_window->SelectFamily(SkillFamilyType::Shelter);
    EXPECT_EQ(m_window->SelectedSkill(), &m_organized);
}

// Each case fails for one reason alone: the locked tier has points to spare, and the first tier is
// refused only for its price, 1 point against a cost of 2.
TEST_F(SkillWindowTest, RefusedPurchasesPayNothingAndLearnNothing) {
    const struct {
        const char* name;
        int points;
        bool learnFirstTier;
        SkillSO* skill;
        SkillWindow::LearnResult result;
    } cases[] = {
        {"points short", 1, false, &m_sturdy1, SkillWindow::LearnResult::NotEnoughPoints},
        {"tier locked", 6, false, &m_sturdy2, SkillWindow::LearnResult::TierLocked},
        {"learned twice", 6, true, &m_sturdy1, SkillWindow::LearnResult::AlreadyLearned},
        {"not in the database", 6, false, nullptr, SkillWindow::LearnResult::Unavailable},
    };
    OpenWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's list and the survivor's skills are emptied separately, so that neither the
        // learned state nor the Health bonus of one case carries over to the next.
        m_player->Skills().clear();
        m_survivor->SetSkills({});
        SetPoints(c.points);
        if (c.learnFirstTier) {
            ASSERT_EQ(m_window->Learn(&m_sturdy1), SkillWindow::LearnResult::Learned);
        }
        // Taken after the optional first purchase, so "learned twice" starts from 4 points and 110
        // Health and must stay there.
        const int points = Points();
        const float health = Health();
        const auto learned = m_player->Skills();
        // Drops the event of that first purchase, so the check at the end sees only the refused
        // one.
        m_tracker.Clear();
        // Costs nothing and is the first of its line, so neither price nor tier can explain the
        // refusal: it is turned down for not being in the database. A null skill in the table
        // stands for it.
        SkillSO stranger =
            Skill(SkillType::Medic1, SkillFamilyType::Survival, SkillTypeGrouped::Medic, 0, 1.0f);
        EXPECT_EQ(m_window->Learn(c.skill != nullptr ? c.skill : &stranger), c.result);
        EXPECT_EQ(Points(), points);
        EXPECT_FLOAT_EQ(Health(), health);
        EXPECT_EQ(m_player->Skills(), learned);
        EXPECT_TRUE(m_tracker.FieldsOf("get_skill").empty());
    }
}

// Buys both Sturdy tiers, resets by the button and expects the starting state back.
TEST_F(SkillWindowTest, ResetReturnsThePointsAndRemovesTheModifiers) {
    OpenWindow();
    // This family has no skills here, so nothing is chosen; the purchases below still work because
    // Learn takes the skill it is given and leaves the tab alone.
    m_window->SelectFamily(SkillFamilyType::Tactical);  // the tab on show is reported
    ASSERT_EQ(m_window->Learn(&m_sturdy1), SkillWindow::LearnResult::Learned);
    ASSERT_EQ(m_window->Learn(&m_sturdy2), SkillWindow::LearnResult::Learned);
    ASSERT_EQ(Points(), 1);
    // The purchases raised the flag, so it is lowered again to show that the reset raises it.
    m_save->SetAnythingChanged(false);

    VantorButton* reset = m_window->ResetButton();
    ASSERT_NE(reset, nullptr);
    reset->OnClickEvent.Invoke(reset->gameObject());
    // The 1 point left plus the refund of 2 + 3 gives 6 again.
    EXPECT_EQ(Points(), 6);
    EXPECT_FLOAT_EQ(Health(), 100.0f);
    EXPECT_TRUE(m_player->Skills().empty());
    EXPECT_TRUE(m_save->AnythingChanged());
    // With the first tier forgotten, the second is closed again although 6 points would pay for
    // it.
    EXPECT_EQ(m_window->Learn(&m_sturdy2), SkillWindow::LearnResult::TierLocked);
    EXPECT_EQ(m_tracker.FieldsOf("reset_skill_tree"),
              (std::vector<AnalyticsFields>{
                  {{"skill_tree", std::string("TACTICAL")}, {"cost", int32_t{0}}}}));
}

// Checks that a refund that can't be stored stops the reset before any skill is removed.
TEST_F(SkillWindowTest, ResetWithoutRoomForThePointsChangesNothing) {
    OpenWindow();
    // Just the price of the first tier, so the purchase leaves 0 points and the slot can go to
    // another item.
    SetPoints(2);
    ASSERT_EQ(m_window->Learn(&m_sturdy1), SkillWindow::LearnResult::Learned);
    ASSERT_EQ(Points(), 0);
    // The only slot of the global inventory is taken by something else.
    m_global.GetSlot(0)->SetInventoryItemData(
        std::make_shared<InventoryItemData>(m_rope, 1, Rarity::None, 1.0f));
    platform::LogCapture log;
    // The 0 here means a refused reset, which the error in the log and the unchanged skill list
    // confirm.
    EXPECT_EQ(m_window->ResetSkills(), 0);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The global inventory can't take the skill points back."));
    EXPECT_EQ(m_player->Skills(), (std::vector<const SkillSO*>{&m_sturdy1}));
    EXPECT_FLOAT_EQ(Health(), 110.0f);
    // Taking back a partial refund must not touch the item that fills the slot.
    EXPECT_EQ(m_global.GetItemCount(ItemIds::Rope), 1);
}

// Sends the learned skills from the player to a save record, through bytes and back to the player.
TEST_F(SkillWindowTest, LearnedSkillsSurviveTheSaveAsTheirIds) {
    OpenWindow();
    // Makes the Organized skill the chosen one, which LearnSelected then buys for 1 point.
    m_window->SelectFamily(SkillFamilyType::Shelter);
    ASSERT_EQ(m_window->LearnSelected(), SkillWindow::LearnResult::Learned);
    ASSERT_EQ(m_window->Learn(&m_sturdy1), SkillWindow::LearnResult::Learned);

    SerializablePlayerData record;
    GameStateToGameDataConverter::SkillsToData(*m_player, record);
    // The record keeps ids in the order of learning, not of their values or of the database:
    // Organized1 was learned first.
    EXPECT_EQ(record.Skills(), (std::vector<SkillType>{SkillType::Organized1, SkillType::Sturdy1}));
    platform::BinaryWriter writer;
    record.Serialize(writer);
    const std::vector<uint8_t> bytes = writer.TakeData();
    SerializablePlayerData loaded;
    platform::BinaryReader reader(bytes);
    loaded.Deserialize(reader, 15, 15);
    EXPECT_EQ(loaded.Skills(), record.Skills());

    // Emptied first, so the skills found below can only come from the loaded record.
    m_player->Skills().clear();
    GameStateToGameDataConverter::SkillsFromData(loaded, *m_player);
    // Compares addresses: the ids must lead back to the very definitions the database holds, since
    // IsLearned looks for those.
    EXPECT_EQ(m_player->Skills(), (std::vector<const SkillSO*>{&m_organized, &m_sturdy1}));
}

TEST_F(SkillWindowTest, RefusesToOpenWithoutThePlayerOrTheDatabase) {
    // Drops the main local player that SetUp made, so Initialize stops at its first check. The
    // bare window will do, because no label is written before that.
    SurvivorPlayer::Init();
    platform::LogCapture log;
    EXPECT_FALSE(m_window->Initialize(WindowOpenModes::Single, nullptr));
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The skill tree needs the main local player."));
}

// Loads one good and three faulty definitions from the same file: a faulty one must come back as
// null and be logged without spoiling its neighbour.
TEST_F(SkillWindowTest, ASkillDefinitionWithAnUnknownIdIsReportedAndSkipped) {
    // Each faulty entry has a single value out of range, so the field named in the log points to
    // its cause.
    WriteFile("definitions/skills/test.json", R"({ "assets": [
      { "id": "Good", "type": "SkillSO", "m_type": 2, "m_familyType": 1, "m_typeGrouped": 1 },
      { "id": "BadType", "type": "SkillSO", "m_type": 100000 },
      { "id": "BadFamily", "type": "SkillSO", "m_type": 3, "m_familyType": 9 },
      { "id": "BadLine", "type": "SkillSO", "m_type": 4, "m_typeGrouped": -2 } ] })");
    // The folder is a shared setting, so the previous one is kept and put back at the end.
    const std::filesystem::path shipped = platform::AssetDatabase::DefinitionsFolder();
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    platform::LogCapture log;
    // An asset is addressed by its folder and its id; the file's own name, test.json, is not part
    // of the path.
    const auto* good = platform::AssetDatabase::Load<SkillSO>("skills/Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->Type(), SkillType::Sturdy2);
    for (const char* bad : {"skills/BadType", "skills/BadFamily", "skills/BadLine"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(platform::AssetDatabase::Load<SkillSO>(bad), nullptr);
    }
    // The log has to name the offending field, and below the file too, so that whoever edits the
    // definitions can find the entry.
    for (const char* field : {"m_type", "m_familyType", "m_typeGrouped"})
        EXPECT_TRUE(log.Contains(platform::LogType::Error, field)) << field;
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "test.json"));
    platform::AssetDatabase::SetDefinitionsFolder(shipped);
}

}  // namespace
}  // namespace game
