// The player's options: controls, language, notifications, the battery and
// clock display, music and effects. Each player record owns one; the save
// file carries the first four, the device's stored preferences the sound.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/io/BinaryStream.h"
#include "platform/prefs/PlayerPrefs.h"
#include "presentation/SoundManager.h"
#include "save/ISerialize.h"
#include "ui/localization/LocalizationManager.h"

namespace game {

class OptionsData : public ISerialize {
public:
    // Stored preferences of the sound settings: they belong to the device,
    // so a save brought from another device leaves them as they are.
    static constexpr std::string_view MUSIC_ENABLED_KEY = "MUSIC_ENABLED_KEY";
    static constexpr std::string_view MUSIC_VOLUME_KEY = "MUSIC_VOLUME_KEY";
    static constexpr std::string_view FX_ENABLED_KEY = "FX_ENABLED_KEY";
    static constexpr std::string_view FX_VOLUME_KEY = "FX_VOLUME_KEY";
    // Mirrors the notifications option for the analytics service.
    static constexpr std::string_view NOTIFICATION_STATUS_KEY = "notif_status";

    bool UseSimpleControllers() const { return m_useSimpleControllers; }
    void SetUseSimpleControllers(bool value) { m_useSimpleControllers = value; }
    // The position in the localization's language table.
    int IndexOfLanguage() const { return m_indexOfLanguage; }
    void SetIndexOfLanguage(int value) { m_indexOfLanguage = value; }
    bool EnableNotifications() const { return m_enableNotifications; }
    // A change is stored at once under "notif_status" and the stored
    // preferences are saved (written at the frame's end); setting the
    // current value writes nothing.
    void SetEnableNotifications(bool value) {
        if (value != m_enableNotifications) {
            platform::PlayerPrefs::SetInt(NOTIFICATION_STATUS_KEY, value ? 1 : 0);
            platform::PlayerPrefs::Save();
        }
        m_enableNotifications = value;
    }
    bool EnableBatteryAndTime() const { return m_enableBatteryAndTime; }
    void SetEnableBatteryAndTime(bool value) { m_enableBatteryAndTime = value; }
    bool MusicActivated() const { return m_musicActivated; }
    void SetMusicActivated(bool value) { m_musicActivated = value; }
    float MusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(float value) { m_musicVolume = value; }
    bool FXActivated() const { return m_fxActivated; }
    void SetFXActivated(bool value) { m_fxActivated = value; }
    float FXVolume() const { return m_fxVolume; }
    void SetFXVolume(float value) { m_fxVolume = value; }

    // Copies all eight options; touches no stored preference.
    void Override(const OptionsData& other) {
        m_useSimpleControllers = other.m_useSimpleControllers;
        m_indexOfLanguage = other.m_indexOfLanguage;
        m_enableNotifications = other.m_enableNotifications;
        m_enableBatteryAndTime = other.m_enableBatteryAndTime;
        m_musicActivated = other.m_musicActivated;
        m_musicVolume = other.m_musicVolume;
        m_fxActivated = other.m_fxActivated;
        m_fxVolume = other.m_fxVolume;
    }

    // Stores the music and effects settings and saves the preferences: the
    // file writer stores them once at the frame's end, and only when they
    // changed, so a save's serialization never waits on the disk.
    void SavePlayerPrefs() const {
        platform::PlayerPrefs::SetInt(MUSIC_ENABLED_KEY, m_musicActivated ? 1 : 0);
        platform::PlayerPrefs::SetFloat(MUSIC_VOLUME_KEY, m_musicVolume);
        platform::PlayerPrefs::SetInt(FX_ENABLED_KEY, m_fxActivated ? 1 : 0);
        platform::PlayerPrefs::SetFloat(FX_VOLUME_KEY, m_fxVolume);
        platform::PlayerPrefs::Save();
    }
    // An absent switch counts as on; an absent volume is the one the sound
    // system currently keeps.
    void LoadPlayerPrefs() {
        using platform::PlayerPrefs;
        m_musicActivated =
            !PlayerPrefs::HasKey(MUSIC_ENABLED_KEY) || PlayerPrefs::GetInt(MUSIC_ENABLED_KEY) == 1;
        m_musicVolume = PlayerPrefs::HasKey(MUSIC_VOLUME_KEY)
                            ? PlayerPrefs::GetFloat(MUSIC_VOLUME_KEY)
                            : SoundManager::GetMusicVolume();
        m_fxActivated =
            !PlayerPrefs::HasKey(FX_ENABLED_KEY) || PlayerPrefs::GetInt(FX_ENABLED_KEY) == 1;
        m_fxVolume = PlayerPrefs::HasKey(FX_VOLUME_KEY) ? PlayerPrefs::GetFloat(FX_VOLUME_KEY)
                                                        : SoundManager::GetFXVolume();
    }

    // Four bytes, the same in every format version: simple controls, the
    // language index's low 8 bits, notifications, battery-and-clock display.
    // Then the sound settings go to the stored preferences.
    void Serialize(platform::BinaryWriter& writer) const override {
        writer.Write(static_cast<uint8_t>(m_useSimpleControllers ? 1 : 0));
        writer.Write(static_cast<uint8_t>(m_indexOfLanguage & 0xFF));
        writer.Write(static_cast<uint8_t>(m_enableNotifications ? 1 : 0));
        writer.Write(static_cast<uint8_t>(m_enableBatteryAndTime ? 1 : 0));
        SavePlayerPrefs();
    }
    // A flag byte other than 1 is off, a language outside the table is the
    // first language; "notif_status" is not touched. Then the sound settings
    // come from the stored preferences.
    void Deserialize(platform::BinaryReader& reader, int /*saveGameVersion*/,
                     int /*applicationSaveGameVersion*/) override {
        const uint8_t simpleControls = reader.ReadByte();
        const uint8_t language = reader.ReadByte();
        const uint8_t notifications = reader.ReadByte();
        const uint8_t batteryAndTime = reader.ReadByte();
        m_indexOfLanguage = language < LocalizationManager::LANGUAGES.size() ? language : 0;
        m_enableNotifications = notifications == 1;
        m_useSimpleControllers = simpleControls == 1;
        m_enableBatteryAndTime = batteryAndTime == 1;
        LoadPlayerPrefs();
    }

private:
    bool m_useSimpleControllers = false;
    int m_indexOfLanguage = 0;
    bool m_enableNotifications = false;
    bool m_enableBatteryAndTime = false;
    bool m_musicActivated = true;
    float m_musicVolume = 0.85f;
    bool m_fxActivated = true;
    float m_fxVolume = 1.0f;
};

}  // namespace game
