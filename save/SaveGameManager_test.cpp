/*
 * Builds a SaveGameManager from a scene template, sends it save, load and reset requests and
 * checks what reaches the save provider. The fixture supplies the player, the bags and a recording
 * provider, and it subscribes to the manager's two events: m_writes fills when a record is
 * converted, m_reports when a save ends. Time moves on when a test calls Frames, so the debounce
 * is checked in steps of 0.1 s. Two tests use the real file provider instead, where a save ends on
 * the I/O worker and must be flushed or waited for.
 */
#include "save/SaveGameManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/BasicDamageTarget.h"
#include "flow/GameVersion.h"
#include "items/definitions/ConsumableSO.h"
#include "items/inventory/Inventory.h"
#include "needs/ToolItemSO.h"
#include "platform/io/Application.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorTestSupport.h"
#include "save/FileSave.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/LocalFileSaveGameProvider.h"
#include "save/SaveGameProvider.h"
#include "save/SerializableGameData.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

using RecordPtr = std::shared_ptr<SerializableGameData>;

// A provider that keeps every call; saves are answered at once with
// `saveSucceeds` unless `deferSaves`, loads only when the test answers them.
class TestProvider : public SaveGameProvider {
public:
    // One recorded SaveGame call. The record is shared, not copied, so a test can compare its
    // address with the manager's record and see later edits to it.
    struct Save {
        RecordPtr record;
        bool forceUpload = false;
        bool forceDownload = false;
        SaveCallback callback;
    };

    // Keeps the answer for the test to give by index: loads[0] is the oldest request. This lets a
    // test answer late, out of order, or after the manager is gone.
    void LoadGame(LoadCallback callback, bool /*forceDownload*/) override {
        loads.push_back(std::move(callback));
    }
    void SaveGame(RecordPtr record, SaveCallback callback, bool forceUpload,
                  bool forceDownload) override {
        // The call is recorded before it is answered, so whatever the callback triggers already
        // finds it in the list. The stored callback stays null unless saves are deferred; calling
        // a null std::function throws, so tests call it only with deferSaves set.
        saves.push_back({record, forceUpload, forceDownload, nullptr});
        if (deferSaves)
            saves.back().callback = std::move(callback);
        else if (callback)
            callback(saveSucceeds);
    }

    bool deferSaves = false;
    // The answer given at once. It has no effect while deferSaves is set, when the test passes its
    // own result to the stored callback.
    bool saveSucceeds = true;
    std::vector<Save> saves;
    std::vector<LoadCallback> loads;
};

// An item definition filled in by hand instead of from an asset. The slot type and the cooldown
// family are parameters because SavePlayerFood chooses by them.
class TestItem : public ConsumableSO {
public:
    TestItem(ItemIds id, InventorySlotType slotType, ItemFamilyType family) {
        m_id = id;
        m_slotType = slotType;
        m_familyCooldown = family;
        m_maxStackPerSlot = 10;
    }
};

// A tool of a chosen family, one per slot. The family decides on which side of the "_"
// SavePlayerTools puts it.
class TestTool : public ToolItemSO {
public:
    TestTool(ItemIds id, ToolFamilyTypes family) {
        m_id = id;
        m_toolFamilyType = family;
        m_maxStackPerSlot = 1;
    }
};

// The inventories, the provider and the event lists are members, so they outlive the test body and
// TearDown; the pool and the manager hold plain pointers to them.
class SaveGameManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Resets delete the save and the event-chest files of this folder.
        platform::Application::SetPersistentDataPath(Root() / "persistent");
        // Several tests check that a preference is absent, so one left by an earlier test would
        // make them fail.
        platform::PlayerPrefs::DeleteAll();
        m_controller = platform::GameObject::Create("Game Controller");
    }
    void TearDown() override {
        // The preferences go first, while the persistent path still names this test's own folder.
        platform::PlayerPrefs::DeleteAll();
        platform::Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }

    // A player with an 8-slot bag, a global and a safe inventory in its pool.
    SurvivorPlayer* AddPlayer(int index, const char* name) {
        // Lives to the end of the function, so it captures what the whole player setup logs.
        LogCapture quiet;
        auto* player = m_controller->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, index, name, name, 1, 0.0f, Teams::None);
        m_bags.push_back(std::make_unique<Inventory>(InventoryTypes::Bag, 8, "Bag", 0));
        // The pool gets a plain pointer. The vector holds unique_ptrs, so its growth moves the
        // pointers but not the inventories, and earlier addresses stay valid when more players are
        // added.
        player->InventoryPool().AddInventory(m_bags.back().get());
        for (InventoryTypes type : {InventoryTypes::Global, InventoryTypes::Safe}) {
            m_others.push_back(std::make_unique<Inventory>(type, 4, "", 0));
            player->InventoryPool().AddInventory(m_others.back().get());
        }
        return player;
    }
    // Finds the bag by the order of the AddPlayer calls, not by the player's index. The two agree
    // while a test adds players 0, 1 and so on once each, because m_bags is not cleared between
    // calls.
    Inventory& BagOf(int playerIndex) { return *m_bags[playerIndex]; }

    // A manager from its template, as a scene makes it; `enabled` is its
    // configured master switch. It saves into m_provider.
    SaveGameManager* AddManager(bool enabled = true) {
        // The template is written again on each call, since the master switch can only be
        // configured there: the manager has no setter for it.
        WriteFile("templates/Saves.json",
                  std::string(R"({"name": "Saves", "components": [{"type": "SaveGameManager",
                      "m_saveGameEnabled": )") +
                      (enabled ? "true" : "false") + "}]}");
        platform::GameObject* go = platform::Instantiate("Saves");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // be used in a function that returns a pointer. Hence the null checks that follow.
        EXPECT_NE(go, nullptr);
        auto* manager = go != nullptr ? go->GetComponent<SaveGameManager>() : nullptr;
        if (manager != nullptr) {
            manager->SetLocalSaveGameProvider(&m_provider);
            // Every manager made here reports into the same two lists. Tests that make several in
            // a loop clear the lists they check or count on from there.
            manager->SaveGameApplied().Subscribe(
                this, [this](bool up, bool down) { m_writes.emplace_back(up, down); });
            manager->GameSaved().Subscribe(this,
                                           [this](bool success) { m_reports.push_back(success); });
        }
        return manager;
    }

    static void Put(Inventory& inventory, int index, const InventoryItemSO& item, int quantity) {
        // Sets the slot directly, so a test decides which slot holds which stack and nothing is
        // merged or moved. The index must lie within the inventory, 0 to 7 for a bag.
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(&item, quantity, Rarity::None, 1.0f));
    }

    // The record the live game converts into now, as bytes (dated alike).
    static std::vector<uint8_t> LiveGameBytes(SurvivorPlayer& player) {
        LogCapture quiet;
        // Converts into a record of its own, so taking the bytes leaves the manager's record
        // untouched and the comparison shows changes in the live player alone.
        SerializableGameData record;
        GameStateToGameDataConverter::MainLocalPlayerToData(player, record);
        // The conversion may run at different moments, so a fixed date keeps the time of the call
        // out of the bytes.
        record.SetLastSaveGameDate(platform::DateTime());
        // The scramble draws from the game's stream: the same state gives the
        // same bytes for the same record.
        const platform::Random::ScopedSeed seed(7);
        return record.Serialize(false);
    }

    platform::GameObject* m_controller = nullptr;
    std::vector<std::unique_ptr<Inventory>> m_bags;
    std::vector<std::unique_ptr<Inventory>> m_others;
    TestProvider m_provider;
    // The forceUpload and forceDownload of each conversion, in order. An entry means the record
    // was filled, not that the provider stored it; the outcome goes to m_reports.
    std::vector<std::pair<bool, bool>> m_writes;
    std::vector<bool> m_reports;
};

}  // namespace

TEST_F(SaveGameManagerTest, ABurstOfRequestsWritesOnceAfterTheLastOneSettles) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    ASSERT_EQ(SaveGameManager::Instance(), saves);
    for (int i = 0; i < 10; ++i) {
        // Asks for upload and download on purpose: the debounced write must come out with both
        // false, whatever the request said.
        saves->SaveGame(true, false, true, true);
        // Each request is followed by 0.1 s, half of the 0.2 s wait, before the next one starts it
        // again. After the loop the last request has waited 0.1 s, so nothing is written yet; the
        // next frame completes the 0.2 s.
        Frames(1, 0.1f);
    }
    EXPECT_TRUE(m_writes.empty()) << "every request restarted the wait";
    Frames(1, 0.1f);
    ASSERT_EQ(m_writes.size(), 1u) << "0.2 s after the last request";
    EXPECT_EQ(m_writes[0], std::make_pair(false, false)) << "a debounced save forces nothing";
    // Another 0.5 s, more than two full waits, would bring out a second write if one of the ten
    // requests had left its own timer running.
    Frames(5, 0.1f);
    EXPECT_EQ(m_writes.size(), 1u);
    ASSERT_EQ(m_provider.saves.size(), 1u);
    EXPECT_EQ(m_provider.saves[0].record.get(), &saves->SerializableGameData());
    EXPECT_FALSE(m_provider.saves[0].forceUpload || m_provider.saves[0].forceDownload);
    EXPECT_EQ(m_reports, std::vector<bool>{true});
    EXPECT_FALSE(saves->HasPendingSave());
}

TEST_F(SaveGameManagerTest, APendingSaveRunsInRealTimeWhileThePauseStopsGameTime) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    // With a time scale of zero a timer on game time would not advance, so a save asked for during
    // a pause would wait until play resumed. Two frames of 0.1 s still reach the 0.2 s of unscaled
    // time.
    platform::Time::SetTimeScale(0.0f);
    saves->SaveGame(true, false, false, false);
    Frames(2, 0.1f);
    EXPECT_EQ(m_writes.size(), 1u);
}

TEST_F(SaveGameManagerTest, AnImmediateSaveWritesAtOnceAndDropsThePendingOne) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    saves->SaveGame(true, false, false, false);
    // The immediate save already contains what the waiting one would have written, so it must
    // cancel it. It also passes its own flags on, here upload without download, unlike a debounced
    // save.
    saves->SaveGame(true, true, true, false);
    ASSERT_EQ(m_writes.size(), 1u);
    EXPECT_EQ(m_writes[0], std::make_pair(true, false));
    ASSERT_EQ(m_provider.saves.size(), 1u);
    EXPECT_TRUE(m_provider.saves[0].forceUpload);
    // Runs well past the 0.2 s at which the cancelled request would have written.
    Frames(5, 0.1f);
    EXPECT_EQ(m_writes.size(), 1u);
}

TEST_F(SaveGameManagerTest, ARequestPendingWhenAnEarlierSaveReportsIsStillSaved) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    // The first save now stays open until its callback is called, which leaves room for a change
    // to arrive between the write and its report.
    m_provider.deferSaves = true;  // an upload under way
    saves->SaveGame(true, true, true, true);
    saves->SetAnythingChanged(true);
    saves->AutoSave(false);
    ASSERT_TRUE(saves->HasPendingSave());
    // The success belongs to the first record, converted before the later change. If the report
    // cleared the waiting request, that change would be lost.
    m_provider.saves[0].callback(true);
    EXPECT_TRUE(saves->HasPendingSave()) << "the later change is not yet stored";
    Frames(3, 0.1f);
    ASSERT_EQ(m_provider.saves.size(), 2u);
    m_provider.saves[1].callback(true);
    EXPECT_EQ(m_reports, (std::vector<bool>{true, true}));
}

TEST_F(SaveGameManagerTest, AFailedSaveIsReportedFailedAndTheNextAutoSaveTriesAgain) {
    AddPlayer(0, "Ann");
    struct Case {
        const char* what;
        bool hasProvider;
        bool deferred;
    };
    const Case cases[] = {
        {"the provider reports failure at once", true, false},
        {"the provider reports failure later", true, true},
        {"no provider is assigned", false, false},
    };
    // Each case goes through one failed save and one retry with a new manager. The three failures
    // arrive by different paths but must end alike: one false report, an error in the log and
    // AnythingChanged set again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh provider empties the call lists, so saves[0] is this case's own save.
        m_provider = TestProvider();
        m_reports.clear();
        SaveGameManager* saves = AddManager();
        if (!c.hasProvider)
            saves->SetLocalSaveGameProvider(nullptr);
        m_provider.saveSucceeds = false;
        m_provider.deferSaves = c.deferred;
        LogCapture log;
        saves->SaveGame(true, true, false, false);
        if (c.deferred) {
            EXPECT_TRUE(m_reports.empty()) << "nothing is reported before the provider answers";
            m_provider.saves[0].callback(false);
        }
        EXPECT_EQ(m_reports, std::vector<bool>{false});
        EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Error saving. SaveGameProvider: "));
        EXPECT_TRUE(saves->AnythingChanged()) << "what failed is still to be saved";

        saves->SetLocalSaveGameProvider(&m_provider);
        m_provider.saveSucceeds = true;
        m_provider.deferSaves = false;
        // Not forced, so it saves only because the failure left AnythingChanged set. Without that
        // the change would stay unsaved until something else changed.
        saves->AutoSave(false);
        Frames(3, 0.1f);
        EXPECT_EQ(m_reports, (std::vector<bool>{false, true})) << "the retry is stored";
        // Destroyed at once, since the first manager stays the instance for as long as it exists;
        // the next case's manager would otherwise not become it.
        platform::Object::DestroyImmediate(saves->gameObject());
    }
}

TEST_F(SaveGameManagerTest, SavingLeavesTheLiveGameAsItWas) {
    SurvivorPlayer* ann = AddPlayer(0, "Ann");
    const TestItem apple(ItemIds::Apple, InventorySlotType::UsableItem, ItemFamilyType::None);
    Put(BagOf(0), 0, apple, 3);
    // Slot 5 is filled with slots 1 to 4 empty, which shows below that the record keeps slot
    // positions: its bag has 8 entries and entry 5 holds the 7 apples.
    Put(BagOf(0), 5, apple, 7);
    ann->SetExperience(40.0f);
    ann->SetFtueCompleted(true);
    SaveGameManager* saves = AddManager();
    const std::vector<uint8_t> before = LiveGameBytes(*ann);
    {
        LogCapture quiet;
        // Both ways of saving are tried, at once and debounced, because either could disturb the
        // live inventories while converting them.
        saves->SaveGame(true, true, false, false);
        saves->SaveGame(true, false, false, false);
        Frames(3, 0.1f);
    }
    ASSERT_EQ(m_provider.saves.size(), 2u);
    EXPECT_EQ(LiveGameBytes(*ann), before);

    // The saved record is the manager's own: what reads or edits it later
    // (a save viewer) never reaches the live inventories.
    SerializableGameData& record = saves->SerializableGameData();
    ASSERT_NE(record.SerializablePlayer().Bag(), nullptr);
    ASSERT_EQ(record.SerializablePlayer().Bag()->size(), 8u);
    EXPECT_EQ((*record.SerializablePlayer().Bag())[5]->Quantity(), 7);
    (*record.SerializablePlayer().Bag())[5]->SetQuantity(1);
    record.SerializablePlayer().SetFtueCompleted(false);
    EXPECT_EQ(BagOf(0).GetSlot(5)->Quantity(), 7);
    EXPECT_TRUE(ann->FtueCompleted());
}

TEST_F(SaveGameManagerTest, ADisabledSaveRefusesEveryWriteAndForcedRequestsStillClearTheFlag) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager(false);
    LogCapture log;

    saves->SetAnythingChanged(true);
    saves->SaveGame(false, false, false, false);
    EXPECT_TRUE(log.Contains(LogType::Warning, "[WARNING] SaveGame is disabled"));
    EXPECT_FALSE(saves->HasPendingSave());
    EXPECT_TRUE(saves->AnythingChanged()) << "an unforced request stops at once";

    // Cleared so that the warning found after the wait must come from the forced request and not
    // from the refused one above.
    log.Clear();
    // Force passes the first check, so the flag is cleared and the wait starts. The second check,
    // in ApplySaveGame, stops the write when the wait ends.
    saves->SaveGame(true, false, false, false);
    EXPECT_FALSE(saves->AnythingChanged());
    EXPECT_TRUE(saves->HasPendingSave());
    Frames(3, 0.1f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "[WARNING] SaveGame is disabled"));

    saves->SaveGame(true, true, false, false);
    EXPECT_TRUE(m_writes.empty());
    EXPECT_TRUE(m_provider.saves.empty());
}

TEST_F(SaveGameManagerTest, WithoutAMainLocalPlayerNothingIsSaved) {
    SaveGameManager* saves = AddManager();
    LogCapture log;
    saves->SetAnythingChanged(true);
    // Even a forced, immediate request needs a player. It stops before the flag is cleared, so the
    // change is still marked when a player exists.
    saves->SaveGame(true, true, false, false);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] No main local player found in the Players list."));
    EXPECT_TRUE(saves->AnythingChanged());
    EXPECT_TRUE(m_writes.empty());
}

TEST_F(SaveGameManagerTest, OnlyTheFirstPlayerSavedIsEverSaved) {
    SurvivorPlayer* ann = AddPlayer(0, "Ann");
    SurvivorPlayer* bob = AddPlayer(1, "Bob");
    SaveGameManager* saves = AddManager();
    // The first save ties the manager to Ann. From then on a request for Bob is refused with an
    // error, even when forced, so his state cannot overwrite hers in the one record.
    saves->SaveGame(ann, true, true, false, false);
    LogCapture log;
    saves->SaveGame(bob, true, true, false, false);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] The SaveGameManager need to be extended to save different "
                             "players game states in the same machine. Old: Ann New: Bob"));
    EXPECT_EQ(m_writes.size(), 1u);
}

TEST_F(SaveGameManagerTest, AutoSaveSavesOnlyWhatChangedWhenAllowed) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    struct Case {
        const char* what;
        bool autoSaveEnabled;
        bool suppressed;
        bool changed;
        bool force;
        bool saves;
    };
    // In the forced case nothing was marked beforehand; force itself sets the mark. The last two
    // cases show that force does not get past a switched-off or suppressed automatic save.
    const Case cases[] = {
        {"nothing changed", true, false, false, false, false},
        {"something changed", true, false, true, false, true},
        {"forced", true, false, false, true, true},
        {"automatic saving off", false, false, true, true, false},
        {"suppressed", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        m_writes.clear();
        saves->ToggleAutoSave(c.autoSaveEnabled);
        saves->SetSuppressAutoSave(c.suppressed);
        // One manager serves all the cases, and a refused request leaves the mark set, so each
        // case states its full starting point.
        saves->SetAnythingChanged(c.changed);
        saves->AutoSave(c.force);
        Frames(3, 0.1f);
        EXPECT_EQ(m_writes.size(), c.saves ? 1u : 0u) << c.what;
        if (c.saves) {
            EXPECT_FALSE(saves->AnythingChanged()) << c.what;
        }
    }
}

TEST_F(SaveGameManagerTest, TheFirstManagerStaysTheInstanceUntilItIsDestroyed) {
    SaveGameManager* first = AddManager();
    SaveGameManager* second = AddManager();
    EXPECT_EQ(SaveGameManager::Instance(), first);
    platform::Object::DestroyImmediate(first->gameObject());
    // The second manager is still alive but does not take over: the instance is set when a manager
    // is created, not when another one goes.
    EXPECT_EQ(SaveGameManager::Instance(), nullptr);
    (void)second;
}

TEST_F(SaveGameManagerTest, EveryLoadEndsWithARecordTheGameCanStartFrom) {
    struct Case {
        const char* what;
        bool success;
        bool withRecord;
        bool replaced;
    };
    const Case cases[] = {
        {"a record", true, true, true},
        {"a failure", false, false, false},
        {"success without a record", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_provider = TestProvider();
        SaveGameManager* saves = AddManager();
        // Kept for comparing addresses only. Once a load replaces the record this object may be
        // gone, so the pointer must not be dereferenced.
        SerializableGameData* empty = &saves->SerializableGameData();
        saves->LoadGame(false);
        EXPECT_TRUE(saves->IsLoading()) << "until the provider answers";
        // The middle case reports failure and the last one success with a null record; both must
        // count as a failed load, which keeps the empty record so that SerializableGameData still
        // has something to refer to.
        RecordPtr answer = c.withRecord ? std::make_shared<SerializableGameData>() : nullptr;
        LogCapture log;
        ASSERT_EQ(m_provider.loads.size(), 1u);
        m_provider.loads[0](c.success, answer);
        EXPECT_FALSE(saves->IsLoading());
        EXPECT_EQ(&saves->SerializableGameData(), c.replaced ? answer.get() : empty);
        EXPECT_EQ(log.Contains(LogType::Error, "[ERROR] Error loading Save Game."), !c.replaced);
        platform::Object::DestroyImmediate(saves->gameObject());
    }
}

TEST_F(SaveGameManagerTest, OnlyTheNewestLoadsAnswerCountsAndAMissingProviderNeverBlocks) {
    SaveGameManager* saves = AddManager();
    saves->LoadGame(false);
    saves->LoadGame(true);
    const RecordPtr newest = std::make_shared<SerializableGameData>();
    // Answered in reverse order. The second request has the higher load number, so its record is
    // taken and the loading ends; the first answer carries an old number and is dropped.
    m_provider.loads[1](true, newest);
    m_provider.loads[0](true, std::make_shared<SerializableGameData>());
    EXPECT_EQ(&saves->SerializableGameData(), newest.get()) << "the older answer came last";
    EXPECT_FALSE(saves->IsLoading());

    // A manager gone before the answer is not reached.
    saves->LoadGame(false);
    platform::Object::DestroyImmediate(saves->gameObject());
    // The third load's answer arrives after its manager was destroyed. The callback must notice
    // this itself, as the provider still holds it; the test passes if the call does no harm.
    m_provider.loads[2](true, std::make_shared<SerializableGameData>());

    SaveGameManager* bare = AddManager();
    bare->SetLocalSaveGameProvider(nullptr);
    LogCapture log;
    bare->LoadGame(false);
    EXPECT_FALSE(bare->IsLoading());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] You need to assign a LocalSaveGameProvider in Saves"));
}

TEST_F(SaveGameManagerTest, TheLocalFileProviderStoresTheSaveAndTheNextRunLoadsIt) {
    SurvivorPlayer* ann = AddPlayer(0, "Ann");
    ann->SetExperience(321.0f);
    LocalFileSaveGameProvider file;
    file.SetFileMode(FileSaveModes::Compressed);
    SaveGameManager* saves = AddManager();
    saves->SetLocalSaveGameProvider(&file);
    saves->LoadGame(false);
    EXPECT_FALSE(saves->IsLoading()) << "a first start answers at once";
    // With no file in the folder the provider answers with a record marked new, which tells this
    // start apart from the one below that reads the stored file.
    EXPECT_TRUE(saves->SerializableGameData().IsNewSaveGame());
    {
        LogCapture quiet;
        saves->SaveGame(true, true, false, false);
    }
    // The file writer reports at a frame's end, or when it is waited for.
    platform::IoWorker::Flush();
    EXPECT_EQ(m_reports, std::vector<bool>{true});
    platform::Object::DestroyImmediate(saves->gameObject());

    // Stands for the next run: a new manager begins with an empty record, so Ann's name and the
    // 321 experience can only have come from the file.
    SaveGameManager* next = AddManager();
    next->SetLocalSaveGameProvider(&file);
    next->LoadGame(false);
    EXPECT_FALSE(next->IsLoading());
    EXPECT_FALSE(next->SerializableGameData().IsNewSaveGame());
    EXPECT_EQ(next->SerializableGameData().SerializablePlayer().PlayerName(), "Ann");
    EXPECT_EQ(next->SerializableGameData().SerializablePlayer().Experience(), 321.0f);
}

// A save asked for just before the app goes away is on disk, and reported,
// by the time each of these returns, however slow the disk.
TEST_F(SaveGameManagerTest, QuittingPausingLosingFocusAndResettingWaitForTheSaveOnItsWay) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"quit", [] { platform::Engine::Quit(); }},
        {"pause", [] { platform::Engine::SetApplicationPaused(true); }},
        {"focus lost", [] { platform::Engine::SetApplicationFocus(false); }},
        {"engine reset", [] { platform::Engine::Reset(); }},
    };
    // Slows each write to 40 ms so that it is still under way when the case leaves. A fast disk
    // could otherwise finish first, and the test would not show that leaving waits.
    platform::IoWorker::SetWriteDelayForTests(std::chrono::milliseconds(40));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine::Reset();
        // A folder for each case, so a file written by an earlier one cannot satisfy the checks
        // for existing files.
        platform::Application::SetPersistentDataPath(Root() / c.name);
        m_controller = platform::GameObject::Create("Game Controller");
        m_reports.clear();
        SurvivorPlayer* ann = AddPlayer(0, "Ann");
        ann->SetExperience(77.0f);
        LocalFileSaveGameProvider file;
        file.SetFileMode(FileSaveModes::Plain);
        SaveGameManager* saves = AddManager();
        saves->SetLocalSaveGameProvider(&file);
        {
            LogCapture quiet;
            saves->SaveGame(true, true, false, false);
        }
        // Nothing is reported and a write is still pending here, which proves that the later
        // report came from the leaving call.
        EXPECT_TRUE(m_reports.empty());
        EXPECT_GT(platform::IoWorker::PendingWrites(), 0u);

        c.leave();
        EXPECT_EQ(platform::IoWorker::PendingWrites(), 0u);
        const std::string main =
            FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Plain, false, false);
        EXPECT_TRUE(std::filesystem::exists(main));
        EXPECT_EQ(m_reports, std::vector<bool>{true});
        // The preferences the save wrote beside it are on disk too.
        EXPECT_TRUE(std::filesystem::exists(Root() / c.name / "prefs.json"));
        // Ends this case's scene while the local provider, to which the manager holds a plain
        // pointer, still exists.
        platform::Engine::Reset();
    }
    // The delay is global to the worker, so it must be taken back or the tests that follow would
    // be slowed too.
    platform::IoWorker::SetWriteDelayForTests(std::chrono::microseconds(0));
    platform::Application::SetPersistentDataPath(Root() / "persistent");
    m_controller = platform::GameObject::Create("Game Controller");
}

TEST_F(SaveGameManagerTest, BagToolsAndFoodNameTheirItemsAndMinusOneForNone) {
    AddPlayer(0, "Ann");
    // Each tool family gives its own "-1", joined by "_"; food has no families and gives a single
    // one.
    EXPECT_EQ(SaveGameManager::SavePlayerTools(), "-1_-1");
    EXPECT_EQ(SaveGameManager::SavePlayerFood(), "-1");

    const TestTool axe(ItemIds::MeleeSlashOnehandToolStoneAxe, ToolFamilyTypes::Cut);
    const TestTool pick(ItemIds::MeleeBluntOnehandToolStonePickaxe, ToolFamilyTypes::Mining);
    const TestTool bigPick(ItemIds::MeleeBluntTwohandedToolMetalPickaxe, ToolFamilyTypes::Mining);
    const TestItem apple(ItemIds::Apple, InventorySlotType::UsableItem, ItemFamilyType::None);
    const TestItem drink(ItemIds::EnergyDrink, InventorySlotType::UsableItem, ItemFamilyType::None);
    const TestItem medkit(ItemIds::MRE, InventorySlotType::UsableItem, ItemFamilyType::Health);
    const TestItem ration(ItemIds::RiceMeat, InventorySlotType::All, ItemFamilyType::None);
    Put(BagOf(0), 0, pick, 1);
    Put(BagOf(0), 1, apple, 2);
    Put(BagOf(0), 2, axe, 1);
    Put(BagOf(0), 3, medkit, 1);
    Put(BagOf(0), 4, bigPick, 1);
    Put(BagOf(0), 5, ration, 1);
    // The axe comes first although the pickaxe lies in an earlier slot: the cutting family leads
    // whatever the slots. Within the mining family slot order decides, so slot 0 comes before slot
    // 4.
    EXPECT_EQ(SaveGameManager::SavePlayerTools(),
              "MeleeSlashOnehandToolStoneAxe_MeleeBluntOnehandToolStonePickaxe/"
              "MeleeBluntTwohandedToolMetalPickaxe");
    // Three stacks could pass as food. The medkit is usable but has a cooldown family, and the
    // ration has none but is not of the usable slot type, so only the apple is named.
    EXPECT_EQ(SaveGameManager::SavePlayerFood(), "Apple");
    Put(BagOf(0), 7, drink, 1);
    EXPECT_EQ(SaveGameManager::SavePlayerFood(), "Apple_EnergyDrink");
}

TEST_F(SaveGameManagerTest, AnImmediateSaveOfAPlayerInTheSceneWritesTheSummaryPreferences) {
    SurvivorPlayer* ann = AddPlayer(0, "Ann");
    ann->SetLevel(7);
    ann->SetExperience(1234.5f);
    SaveGameManager* saves = AddManager();
    {
        LogCapture quiet;
        // The summary needs both a survivor in the scene and an immediate save. The steps below
        // add one condition at a time: neither save without a survivor writes it, nor does a
        // debounced save with one.
        saves->SaveGame(true, false, false, false);
        Frames(3, 0.1f);
        saves->SaveGame(true, true, false, false);
    }
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("player_level")) << "only with a survivor";

    // Attack, armor and health, in that order. The fractions show that the preferences cut them
    // off instead of rounding: 12.9 gives 12, 3.6 gives 3 and 87.7 gives 87.
    const game::testing::SurvivorBody body(12.9f, 3.6f, 87.7f);
    ann->SetSurvivor(body.survivor());
    const TestTool axe(ItemIds::MeleeSlashOnehandToolStoneAxe, ToolFamilyTypes::Cut);
    Put(BagOf(0), 0, axe, 1);
    {
        LogCapture quiet;
        saves->SaveGame(true, false, false, false);
        Frames(3, 0.1f);
    }
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("player_level")) << "only an immediate save";
    {
        LogCapture quiet;
        saves->SaveGame(true, true, false, false);
    }
    EXPECT_EQ(platform::PlayerPrefs::GetString("player_level"), "7_1234.5");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("player_health"), 87);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("player_attack"), 12);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("player_armor"), 3);
    EXPECT_EQ(platform::PlayerPrefs::GetString("user_tools"), "MeleeSlashOnehandToolStoneAxe_-1");
    EXPECT_EQ(platform::PlayerPrefs::GetString("user_food"), "-1");
}

TEST_F(SaveGameManagerTest, ARecordFromBeforeTheResetVersionIsReplacedByANewOne) {
    SaveGameManager* saves = AddManager();
    auto* version = platform::GameObject::Create("Version")->AddComponent<GameVersion>();
    struct Case {
        const char* stored;  // null: a record that never came from a save
        bool reset;
    };
    // The limit itself, 0.1.0_12, is kept, since only versions below it are replaced. An empty
    // version and a record that was never read from a save are kept as well, because neither shows
    // that the save is old.
    const Case cases[] = {
        {"0.1.0_11", true}, {"0.0.9", true}, {"0.1.0_12", false},
        {"1.2.0", false},   {"", false},     {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "never saved");
        auto record = std::make_shared<SerializableGameData>();
        if (c.stored != nullptr) {
            // Serializing stamps the configured game version into the bytes, so the version is set
            // to the old one here and back to 1.0.0 before the check, as if the game had been
            // updated in between.
            version->Configure(c.stored, 0);
            std::vector<uint8_t> bytes = SerializableGameData().Serialize(false);
            ASSERT_EQ(record->Deserialize(bytes), SaveBlockVerdict::Readable);
        }
        version->Configure("1.0.0", 0);
        saves->OnGameLoaded(true, record);
        LogCapture log;
        // The argument refers to the very record the call may replace. The local shared pointer
        // keeps that record alive, so the address comparison below cannot be misled by reused
        // memory.
        EXPECT_EQ(GameVersionSaveGameOperations::CheckData(saves->SerializableGameData()), c.reset);
        EXPECT_EQ(&saves->SerializableGameData() != record.get(), c.reset);
        EXPECT_EQ(saves->SerializableGameData().IsNewSaveGame(), c.reset);
        EXPECT_EQ(log.Contains(LogType::Log,
                               "<color=blue>[GameVersionSaveGameOperations] Current: 1.0.0 "
                               "Version: 0.1.0_12 Reset Save Game</color>"),
                  c.reset);
    }
}

TEST_F(SaveGameManagerTest, ADeveloperResetWritesTheRecordItMeansWithUploadAndDownloadForced) {
    SurvivorPlayer* ann = AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    // Set on the record and not on Ann, whose own value an ordinary save would copy over it.
    // Finding 500 in the first round shows that the reset wrote the record as it stood.
    saves->SerializableGameData().SerializablePlayer().SetExperience(500.0f);
    // The order matters: the round that keeps progress needs the 500 set above, and the round from
    // the start then wipes it.
    for (bool ftueCompleted : {true, false}) {
        SCOPED_TRACE(ftueCompleted ? "tutorial completed" : "from the start");
        m_provider.saves.clear();
        // Stands for the stored preferences. It is set again in each round, and only the reset
        // from the start may delete it.
        platform::PlayerPrefs::SetInt("SessionNum", 4);
        {
            LogCapture quiet;
            saves->ForceResetAndSave(ftueCompleted);
        }
        ASSERT_EQ(m_provider.saves.size(), 1u);
        const TestProvider::Save& save = m_provider.saves[0];
        EXPECT_TRUE(save.forceUpload && save.forceDownload);
        EXPECT_EQ(save.record.get(), &saves->SerializableGameData());
        EXPECT_EQ(save.record->SerializablePlayer().FtueCompleted(), ftueCompleted);
        // The live player gets the flag too; otherwise the next ordinary save would convert the
        // old value back into the record.
        EXPECT_EQ(ann->FtueCompleted(), ftueCompleted);
        // Keeping progress only skips the tutorial; a reset from the start
        // must not write the old progress back.
        EXPECT_EQ(save.record->SerializablePlayer().Experience(), ftueCompleted ? 500.0f : 0.0f);
        EXPECT_EQ(platform::PlayerPrefs::HasKey("SessionNum"), ftueCompleted);
        // The level loaded next finds its player by the record's id; a reset
        // record without it left the game stuck in a failed loading.
        if (!ftueCompleted) {
            EXPECT_EQ(save.record->SerializablePlayer().PlayerId().value_or(""), ann->PlayerId());
        }
    }
}
