/*
 * Runs the manager against the platform's SupportDesk, which records installs, screens and
 * metadata updates for the tests to read. The fixture sets up a main local player and creates the
 * manager from a template file, so the settings arrive through Deserialize as they do in a scene.
 * The tests then check the install on first use, the content and order of the metadata, the tag
 * for paying players and the unread count.
 */
#include "services/platform/HelpShiftManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/services/SupportDesk.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"

namespace game {
namespace {

using platform::SupportDesk;

class HelpShiftManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The main local player is shared static state, so it is cleared here before a new one is
        // made and again in TearDown, keeping a player of one test out of the next.
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Ana", "ana-7", 1, 0.0f, Teams::None);
        // Level 12 and female are the values the metadata test expects back as the texts "12" and
        // "Female".
        player->SetLevel(12);
        player->SetIsMale(false);
        // The template must be written before Instantiate looks it up by name. That name is also
        // CALLBACK_OBJECT_NAME, the object the SDK is told to call.
        WriteFile("templates/HelpShift Manager.json", R"({"name": "HelpShift Manager",
            "components": [{"type": "HelpShiftManager", "m_apiKey": "key-1",
                            "m_domain": "survivor.example", "m_appIdAndroid": "android-1",
                            "m_appIdIOS": "ios-1"}]})");
        manager = platform::Instantiate("HelpShift Manager")->GetComponent<HelpShiftManager>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
    }

    // Keeps the order and any duplicates, so comparing the result checks the sequence of entries
    // as well as their names.
    static std::vector<std::string> Keys(const platform::SupportMetadata& metadata) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : metadata)
            keys.push_back(key);
        return keys;
    }

    SurvivorPlayer* player = nullptr;
    HelpShiftManager* manager = nullptr;
};

TEST_F(HelpShiftManagerTest, InstallsOnceWithTheSceneSettingsAndDescribesThePlayer) {
    // Stops here if the template gave no manager, since the calls below go through the pointer.
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(HelpShiftManager::Instance(), manager);
    EXPECT_FALSE(manager->Initialized());
    // The first call installs and opens the screen. The two after it find m_initialized set and
    // only open theirs, which makes one install and three screens.
    manager->ShowFAQs();
    manager->ShowFAQs();
    manager->ShowConversation();
    EXPECT_TRUE(manager->Initialized());

    const SupportDesk& sdk = SupportDesk::GetInstance();
    ASSERT_EQ(sdk.Installs().size(), 1u) << "installed on first use only";
    EXPECT_EQ(sdk.Installs()[0].apiKey, "key-1");
    EXPECT_EQ(sdk.Installs()[0].domain, "survivor.example");
    EXPECT_EQ(sdk.Installs()[0].appId, "android-1");
    // The size is asserted first because begin() of an empty config must not be dereferenced.
    ASSERT_EQ(sdk.Installs()[0].config.size(), 1u);
    EXPECT_EQ(sdk.Installs()[0].config.begin()->second, "HelpShift Manager");
    ASSERT_EQ(sdk.Screens().size(), 3u);
    EXPECT_EQ(sdk.Screens()[0].kind, "faqs");
    EXPECT_EQ(sdk.Screens()[2].kind, "conversation");
    EXPECT_TRUE(sdk.Screens()[2].config.empty());

    // One update for three calls: the metadata goes out with the install and not with the screens.
    ASSERT_EQ(sdk.MetadataUpdates().size(), 1u);
    const platform::SupportMetadata& metadata = sdk.MetadataUpdates()[0];
    EXPECT_EQ(Keys(metadata),
              (std::vector<std::string>{
                  "GameVersion", "UserId", "PlayerName", "PlayerLevel", "SurvivorGender",
                  "deviceModel", "deviceType", "operatingSystem", "systemMemorySize",
                  "processorType", "processorFrequency", "processorCount", "graphicsDeviceName",
                  "graphicsDeviceType", "graphicsDeviceVendor", "graphicsDeviceVersion",
                  "graphicsMemorySize", "graphicsMultiThreaded"}))
        << "no tags for a player who never paid";
    EXPECT_EQ(metadata[1].second, platform::SupportValue(std::string("ana-7")));
    EXPECT_EQ(metadata[2].second, platform::SupportValue(std::string("Ana")));
    // The level is sent as text, unlike the hardware numbers, which are int64_t.
    EXPECT_EQ(metadata[3].second, platform::SupportValue(std::string("12")));
    EXPECT_EQ(metadata[4].second, platform::SupportValue(std::string("Female")));
    // This comes from SystemInfo and not from IPlatformUtils, whose device class is a different
    // enum.
    EXPECT_EQ(metadata[6].second, platform::SupportValue(std::string("Handheld")));
    // Entry 11 is processorCount and entry 17 graphicsMultiThreaded. These positions hold only
    // without the tag, which would shift both by one.
    EXPECT_TRUE(std::holds_alternative<int64_t>(metadata[11].second));
    EXPECT_TRUE(std::holds_alternative<bool>(metadata[17].second));
}

TEST_F(HelpShiftManagerTest, APayingPlayerIsTaggedOnce) {
    // Set before Initialize, because the metadata is read from the player once, at that moment.
    player->SetIsPaymentUser(true);
    player->SetIsMale(true);
    manager->Initialize();
    const platform::SupportMetadata& metadata = SupportDesk::GetInstance().MetadataUpdates()[0];
    ASSERT_GT(metadata.size(), 5u);
    EXPECT_EQ(metadata[4].second, platform::SupportValue(std::string("Male")));
    EXPECT_EQ(metadata[5].first, "hs-tags");
    EXPECT_EQ(metadata[5].second, platform::SupportValue(std::vector<std::string>{"payinguser"}));
    // The 18 entries of a player who never paid plus one tag.
    EXPECT_EQ(metadata.size(), 19u);
}

TEST_F(HelpShiftManagerTest, EveryReportedUnreadCountIsLoggedAndKept) {
    // Needed first: it makes the subscription through which the reported counts arrive.
    manager->Initialize();
    platform::LogCapture log;
    // The 0 after the 3 shows that a report replaces the kept count and that zero is reported too.
    for (int count : {3, 0}) {
        SupportDesk::GetInstance().ReportUnreadMessagesCount(count);
        EXPECT_EQ(manager->UnreadMessages(), count);
        EXPECT_TRUE(log.Contains("Unread messages " + std::to_string(count)));
    }
}

}  // namespace
}  // namespace game
