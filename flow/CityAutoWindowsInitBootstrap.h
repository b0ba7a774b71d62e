// The windows the city opens by itself once the tutorial is done: the
// question, asked once per device, whether the game may post notifications.
#pragma once

#include <string_view>

#include "flow/InitBootstrap.h"

namespace game {

class CityAutoWindowsInitBootstrap : public InitBootstrap {
public:
    static constexpr std::string_view NOTIFICATIONS_TITLE_KEY = "NOTIFICATIONS_TITLE_KEY";
    static constexpr std::string_view NOTIFICATIONS_DESC_KEY = "NOTIFICATIONS_DESC_KEY";
    // The stored preference that records the question as asked (1).
    static constexpr std::string_view SHOW_NOTIFICATION_KEY = "ShowNotification";
    static constexpr std::string_view POST_NOTIFICATIONS_PERMISSION =
        "android.permission.POST_NOTIFICATIONS";

    // The question is still to be asked: "ShowNotification" is absent or not 1.
    static bool NeedToShowNotifications();
    static void SetNeedToShowNotifications();

    // "m_secondsToOpenNotificationWindow" (optional), besides the base's.
    void Deserialize(platform::JsonReader& reader) override;

    float m_secondsToOpenNotificationWindow = 1.0f;

protected:
    // "Notifications Window": after the delay, the two-option window; either
    // answer records the question as asked, and an acceptance with the
    // platform's permission enables the main local player's notifications.
    // A window that cannot open ends the wait (it is asked on a later entry).
    platform::Routine StartInitRoutine() override;
};

}  // namespace game
