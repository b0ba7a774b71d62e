#include "services/notifications/NotificationsController.h"

#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/options/OptionsWindow.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowTypes.h"

namespace game {
namespace {

bool OptionsWindowOpen() {
    return WindowManager::GetWindowTypeOpen() == WindowTypes::OptionsWindow;
}

// The option lives in the main local player's options; without a player
// (permission asked before the save is read) there is nothing to turn.
void SetNotificationsOption(bool enabled) {
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->OptionsData().SetEnableNotifications(enabled);
}

// The options window shows the option the answer left.
void RefreshOptionsWindow() {
    if (auto* window = WindowDirectory::GetWindowByType<OptionsWindow>(WindowTypes::OptionsWindow))
        window->RefreshNotifications();
}

}  // namespace

NotificationsController& NotificationsController::Instance() {
    static NotificationsController instance;
    return instance;
}

REGISTER_RUN_STATE_RESET([] { NotificationsController::Instance().ResetForTests(); });

void NotificationsController::Initialize() {
    m_initialized = true;
    platform::Debug::Log(m_startedFromNotification
                             ? "[Notifications] Initialised; the app was started from a "
                               "notification."
                             : "[Notifications] Initialised.");
    // The game posts only the task list's notifications, so a launch from
    // one of its notifications is a launch from a task's.
    if (m_startedFromNotification)
        MerkaAnalyticsUtils::SendPushNotificationEnterAnalytics(TASK_NOTIFICATION_ID);
}

void NotificationsController::RequestNotificationPermission(bool fromSettings) {
    if (m_sdkLevel >= FIRST_SDK_LEVEL_WITH_PERMISSION && !m_hasPermission) {
        ++m_permissionRequests;
        const bool granted = m_answer == NotificationPermissionAnswer::Granted;
        m_hasPermission = granted;
        ApplyAnswer(granted);
        return;
    }
    SetNotificationsOption(true);
    if (fromSettings)
        RefreshOptionsWindow();
    else
        MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(1);
}

void NotificationsController::ApplyAnswer(bool granted) {
    SetNotificationsOption(granted);
    if (OptionsWindowOpen()) {
        RefreshOptionsWindow();
        if (!granted)
            WindowDirectory::OpenNotificationsPopUpInfo();
        return;
    }
    MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(granted ? 1 : 0);
}

void NotificationsController::ResetForTests() {
    *this = NotificationsController{};
}

}  // namespace game
