#include "save/ScriptableSaveGameProvider.h"

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/assets/ScriptableObject.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "save/LocalFileSaveGameProvider.h"
#include "save/OnlineSaveGameProvider.h"
#include "save/SerializableGameData.h"

using namespace game;

namespace {

TEST(ScriptableSaveGameProviderTest, LoadReturnsTheVeryRecordLastSavedAndSaveNeverCallsBack) {
    ScriptableSaveGameProvider provider;
    std::shared_ptr<SerializableGameData> loaded;
    int loads = 0;
    auto load = [&] {
        provider.LoadGame(
            [&](bool success, std::shared_ptr<SerializableGameData> record) {
                ++loads;
                EXPECT_TRUE(success);
                loaded = std::move(record);
            },
            false);
    };
    load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsNewSaveGame());

    auto saved = std::make_shared<SerializableGameData>();
    bool saveAnswered = false;
    provider.SaveGame(
        saved, [&](bool) { saveAnswered = true; }, true, true);
    load();
    EXPECT_EQ(loaded, saved);
    EXPECT_FALSE(saveAnswered);

    // A null record would become the manager's record at the next load.
    platform::LogCapture log;
    provider.SaveGame(nullptr, nullptr, false, false);
    load();
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(loads, 3);
}

// A scene's provider is an asset created by its type name and configured
// from its definition file.
TEST(SaveGameProviderAssetTest, EachProviderIsAnAssetThatReadsItsConfiguration) {
    auto configure = [](platform::ScriptableObject& asset, const char* json) {
        platform::ContentErrors errors;
        const nlohmann::json node = nlohmann::json::parse(json);
        platform::JsonReader reader(node, "test", "", errors);
        asset.Deserialize(reader);
        EXPECT_TRUE(errors.Empty()) << errors.ToString();
    };
    EXPECT_TRUE(platform::AssetTypeRegistry::Has("ScriptableSaveGameProvider"));

    auto local = platform::AssetTypeRegistry::Create("LocalFileSaveGameProvider");
    auto* localProvider = dynamic_cast<LocalFileSaveGameProvider*>(local.get());
    ASSERT_NE(localProvider, nullptr);
    EXPECT_EQ(localProvider->FileMode(), FileSaveModes::Plain);
    configure(*localProvider, R"({"m_fileMode": "CompressedAndEncrypted"})");
    EXPECT_EQ(localProvider->FileMode(), FileSaveModes::CompressedAndEncrypted);

    auto online = platform::AssetTypeRegistry::Create("OnlineSaveGameProvider");
    auto* onlineProvider = dynamic_cast<OnlineSaveGameProvider*>(online.get());
    ASSERT_NE(onlineProvider, nullptr);
    EXPECT_TRUE(onlineProvider->EncryptionEnabled());
    configure(*onlineProvider, R"({"m_encryptionEnabled": false})");
    EXPECT_FALSE(onlineProvider->EncryptionEnabled());
}

}  // namespace
