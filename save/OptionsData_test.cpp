#include "save/OptionsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/Application.h"
#include "platform/io/BinaryStream.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using platform::PlayerPrefs;
using Bytes = std::vector<uint8_t>;

// Stored preferences in a folder of the test's own, so that flushing them
// lands on disk where a restart can read them back.
class OptionsDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "survivor_options_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_previousPath = platform::Application::persistentDataPath();
        platform::Application::SetPersistentDataPath(m_dir);
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath(m_previousPath);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // What the next run of the game finds: only what was flushed.
    static void Restart() { PlayerPrefs::ResetForTests(); }

    static Bytes Encode(const OptionsData& options) {
        platform::BinaryWriter writer;
        options.Serialize(writer);
        return writer.TakeData();
    }
    static OptionsData Decode(const Bytes& bytes) {
        platform::BinaryReader reader(bytes);
        OptionsData options;
        options.Deserialize(reader, 15, 15);
        EXPECT_TRUE(reader.Ok());
        EXPECT_EQ(reader.Remaining(), 0u);
        return options;
    }

private:
    fs::path m_dir;
    fs::path m_previousPath;
};

TEST_F(OptionsDataTest, NewOptionsHaveSoundOnAndEverythingElseOff) {
    const OptionsData options;
    EXPECT_FALSE(options.UseSimpleControllers());
    EXPECT_EQ(options.IndexOfLanguage(), 0);
    EXPECT_FALSE(options.EnableNotifications());
    EXPECT_FALSE(options.EnableBatteryAndTime());
    EXPECT_TRUE(options.MusicActivated());
    EXPECT_FLOAT_EQ(options.MusicVolume(), 0.85f);
    EXPECT_TRUE(options.FXActivated());
    EXPECT_FLOAT_EQ(options.FXVolume(), 1.0f);
}

TEST_F(OptionsDataTest, SerializeWritesFourBytesAndFlushesTheSoundSettings) {
    OptionsData options;
    options.SetIndexOfLanguage(3);
    options.SetEnableNotifications(true);
    options.SetMusicActivated(false);
    options.SetMusicVolume(0.3f);
    options.SetFXVolume(0.6f);
    EXPECT_EQ(Encode(options), Bytes({0x00, 0x03, 0x01, 0x00}));

    options.SetUseSimpleControllers(true);
    options.SetEnableBatteryAndTime(true);
    options.SetIndexOfLanguage(0x10D);  // only the low 8 bits are kept
    EXPECT_EQ(Encode(options), Bytes({0x01, 0x0D, 0x01, 0x01}));

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt(OptionsData::MUSIC_ENABLED_KEY, -1), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(OptionsData::MUSIC_VOLUME_KEY), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetInt(OptionsData::FX_ENABLED_KEY, -1), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(OptionsData::FX_VOLUME_KEY), 0.6f);
}

TEST_F(OptionsDataTest, DeserializeTakesOnlyExactBytesAndKnownLanguages) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool simple;
        int language;
        bool notifications;
        bool battery;
    };
    const Case cases[] = {
        {"all on", {0x01, 0x05, 0x01, 0x01}, true, 5, true, true},
        {"the last language", {0x00, 0x0D, 0x00, 0x00}, false, 13, false, false},
        {"a language past the table is the first",
         {0x00, 0x0E, 0x00, 0x00},
         false,
         0,
         false,
         false},
        {"a flag byte of 2 is off", {0x02, 0x01, 0x02, 0x02}, false, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OptionsData options = Decode(c.bytes);
        EXPECT_EQ(options.UseSimpleControllers(), c.simple);
        EXPECT_EQ(options.IndexOfLanguage(), c.language);
        EXPECT_EQ(options.EnableNotifications(), c.notifications);
        EXPECT_EQ(options.EnableBatteryAndTime(), c.battery);
    }
    // Reading the notifications option does not mirror it.
    EXPECT_FALSE(PlayerPrefs::HasKey(OptionsData::NOTIFICATION_STATUS_KEY));
}

TEST_F(OptionsDataTest, SoundSettingsComeFromTheDeviceNotFromTheSave) {
    // Never stored: on, with the sound system's own volumes.
    PlayerPrefs::SetFloat("SoundMusicVolume", 0.4f);
    PlayerPrefs::SetFloat("SoundFXVolume", 0.7f);
    OptionsData fresh = Decode({0x00, 0x00, 0x00, 0x00});
    EXPECT_TRUE(fresh.MusicActivated());
    EXPECT_TRUE(fresh.FXActivated());
    EXPECT_FLOAT_EQ(fresh.MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(fresh.FXVolume(), 0.7f);

    // Stored by this device: a save written elsewhere does not change them.
    OptionsData device;
    device.SetMusicActivated(false);
    device.SetMusicVolume(0.2f);
    device.SetFXActivated(true);
    device.SetFXVolume(0.9f);
    device.SavePlayerPrefs();
    PlayerPrefs::SetInt(OptionsData::FX_ENABLED_KEY, 2);  // only 1 is on
    PlayerPrefs::Save();
    Restart();

    const OptionsData loaded = Decode({0x00, 0x02, 0x00, 0x00});
    EXPECT_EQ(loaded.IndexOfLanguage(), 2);
    EXPECT_FALSE(loaded.MusicActivated());
    EXPECT_FLOAT_EQ(loaded.MusicVolume(), 0.2f);
    EXPECT_FALSE(loaded.FXActivated());
    EXPECT_FLOAT_EQ(loaded.FXVolume(), 0.9f);
}

TEST_F(OptionsDataTest, NotificationsAreMirroredOnlyWhenTheyChange) {
    OptionsData options;
    options.SetEnableNotifications(false);  // the current value
    EXPECT_FALSE(PlayerPrefs::HasKey(OptionsData::NOTIFICATION_STATUS_KEY));

    options.SetEnableNotifications(true);
    EXPECT_TRUE(options.EnableNotifications());
    Restart();  // flushed at once
    EXPECT_EQ(PlayerPrefs::GetInt(OptionsData::NOTIFICATION_STATUS_KEY, -1), 1);

    PlayerPrefs::SetInt(OptionsData::NOTIFICATION_STATUS_KEY, 7);
    options.SetEnableNotifications(true);
    EXPECT_EQ(PlayerPrefs::GetInt(OptionsData::NOTIFICATION_STATUS_KEY), 7);
    options.SetEnableNotifications(false);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt(OptionsData::NOTIFICATION_STATUS_KEY, -1), 0);
}

TEST_F(OptionsDataTest, OverrideCopiesAllEightOptionsWithoutTouchingPreferences) {
    OptionsData source;
    source.SetUseSimpleControllers(true);
    source.SetIndexOfLanguage(7);
    source.SetEnableNotifications(true);
    source.SetEnableBatteryAndTime(true);
    source.SetMusicActivated(false);
    source.SetMusicVolume(0.1f);
    source.SetFXActivated(false);
    source.SetFXVolume(0.2f);
    PlayerPrefs::DeleteAll();

    OptionsData target;
    target.Override(source);
    EXPECT_TRUE(target.UseSimpleControllers());
    EXPECT_EQ(target.IndexOfLanguage(), 7);
    EXPECT_TRUE(target.EnableNotifications());
    EXPECT_TRUE(target.EnableBatteryAndTime());
    EXPECT_FALSE(target.MusicActivated());
    EXPECT_FLOAT_EQ(target.MusicVolume(), 0.1f);
    EXPECT_FALSE(target.FXActivated());
    EXPECT_FLOAT_EQ(target.FXVolume(), 0.2f);
    EXPECT_FALSE(PlayerPrefs::HasKey(OptionsData::NOTIFICATION_STATUS_KEY));
}

}  // namespace
}  // namespace game
