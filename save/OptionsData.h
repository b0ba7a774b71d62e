// The player's options: controls, language, notifications, the battery and
// clock display, music and effects. Each player record owns one; the save
// file carries a copy.
#pragma once

namespace game {

// TODO: the notifications setter with its "notif_status" mirror, Override,
// the stored-preference halves of the sound settings and the save bytes
// come with the save records.
class OptionsData {
public:
    bool UseSimpleControllers() const { return m_useSimpleControllers; }
    void SetUseSimpleControllers(bool value) { m_useSimpleControllers = value; }
    // The position in the localization's language table.
    int IndexOfLanguage() const { return m_indexOfLanguage; }
    void SetIndexOfLanguage(int value) { m_indexOfLanguage = value; }
    bool EnableNotifications() const { return m_enableNotifications; }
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
