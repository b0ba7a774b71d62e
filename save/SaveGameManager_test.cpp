#include "save/SaveGameManager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

class SaveGameManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_controller = platform::GameObject::Create("Game Controller");
    }

    SurvivorPlayer* AddPlayer(int index, const char* name) {
        LogCapture quiet;
        auto* player = m_controller->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, index, name, name, 1, 0.0f, Teams::None);
        return player;
    }

    // A manager from its template, as a scene makes it; `enabled` is its
    // configured master switch.
    SaveGameManager* AddManager(bool enabled = true) {
        WriteFile("templates/Saves.json",
                  std::string(R"({"name": "Saves", "components": [{"type": "SaveGameManager",
                      "m_saveGameEnabled": )") +
                      (enabled ? "true" : "false") + "}]}");
        platform::GameObject* go = platform::Instantiate("Saves");
        EXPECT_NE(go, nullptr);
        auto* manager = go != nullptr ? go->GetComponent<SaveGameManager>() : nullptr;
        if (manager != nullptr) {
            manager->SaveGameApplied().Subscribe(
                this, [this](bool up, bool down) { m_writes.emplace_back(up, down); });
        }
        return manager;
    }

    platform::GameObject* m_controller = nullptr;
    std::vector<std::pair<bool, bool>> m_writes;
};

}  // namespace

TEST_F(SaveGameManagerTest, ABurstOfRequestsWritesOnceAfterTheLastOneSettles) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    ASSERT_EQ(SaveGameManager::Instance(), saves);
    for (int i = 0; i < 10; ++i) {
        saves->SaveGame(true, false, true, true);
        Frames(1, 0.1f);
    }
    EXPECT_TRUE(m_writes.empty()) << "every request restarted the wait";
    Frames(1, 0.1f);
    ASSERT_EQ(m_writes.size(), 1u) << "0.2 s after the last request";
    EXPECT_EQ(m_writes[0], std::make_pair(false, false)) << "a debounced save forces nothing";
    Frames(5, 0.1f);
    EXPECT_EQ(m_writes.size(), 1u);
    EXPECT_FALSE(saves->HasPendingSave());
}

TEST_F(SaveGameManagerTest, APendingSaveRunsInRealTimeWhileThePauseStopsGameTime) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    platform::Time::SetTimeScale(0.0f);
    saves->SaveGame(true, false, false, false);
    Frames(2, 0.1f);
    EXPECT_EQ(m_writes.size(), 1u);
}

TEST_F(SaveGameManagerTest, AnImmediateSaveWritesAtOnceAndDropsThePendingOne) {
    AddPlayer(0, "Ann");
    SaveGameManager* saves = AddManager();
    saves->SaveGame(true, false, false, false);
    saves->SaveGame(true, true, true, false);
    ASSERT_EQ(m_writes.size(), 1u);
    EXPECT_EQ(m_writes[0], std::make_pair(true, false));
    Frames(5, 0.1f);
    EXPECT_EQ(m_writes.size(), 1u);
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

    log.Clear();
    saves->SaveGame(true, false, false, false);
    EXPECT_FALSE(saves->AnythingChanged());
    EXPECT_TRUE(saves->HasPendingSave());
    Frames(3, 0.1f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "[WARNING] SaveGame is disabled"));

    saves->SaveGame(true, true, false, false);
    EXPECT_TRUE(m_writes.empty());
}

TEST_F(SaveGameManagerTest, WithoutAMainLocalPlayerNothingIsSaved) {
    SaveGameManager* saves = AddManager();
    LogCapture log;
    saves->SetAnythingChanged(true);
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
    EXPECT_EQ(SaveGameManager::Instance(), nullptr);
    (void)second;
}
