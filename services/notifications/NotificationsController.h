// The local-notification service of the app and the system's notification
// permission. The device facts (system level, permission held, the answer the
// system's permission dialogue gives) are platform facts set from outside;
// this build has no notification centre behind them.
#pragma once

namespace game {

// The answer of the system's permission dialogue.
enum class NotificationPermissionAnswer {
    Granted,
    Denied,
    // Denied, and the user asked never to be asked again.
    DeniedAndDontAskAgain,
};

class NotificationsController {
public:
    // The system level from which posting notifications needs the runtime
    // permission.
    static constexpr int FIRST_SDK_LEVEL_WITH_PERMISSION = 33;
    // The id "push_notif_enter" reports for a launch from a task's
    // notification.
    static constexpr const char* TASK_NOTIFICATION_ID = "task_completed";

    static NotificationsController& Instance();

    // Cancels pending local notifications, registers the channel and the tap
    // handler and reports an app start from a notification
    // ("push_notif_enter").
    void Initialize();
    bool IsInitialized() const { return m_initialized; }

    // Asks for the notification permission where the system needs it and
    // sets the player's notifications option from the answer. The options
    // window, when it is the window open, is refreshed (and, after a refusal,
    // the notifications info popup opens over it); otherwise the answer is
    // sent as "push_notif_popup".
    void RequestNotificationPermission(bool fromSettings);

    // Platform facts.
    int SdkLevel() const { return m_sdkLevel; }
    void SetSdkLevel(int sdkLevel) { m_sdkLevel = sdkLevel; }
    bool HasPermission() const { return m_hasPermission; }
    void SetHasPermission(bool hasPermission) { m_hasPermission = hasPermission; }
    void SetPermissionAnswer(NotificationPermissionAnswer answer) { m_answer = answer; }
    bool AppStartedFromNotification() const { return m_startedFromNotification; }
    void SetAppStartedFromNotification(bool value) { m_startedFromNotification = value; }

    // How often the system's dialogue was shown.
    int PermissionRequests() const { return m_permissionRequests; }

    // Back to a fresh app run on an older system without the permission;
    // Engine::Reset runs it.
    void ResetForTests();

private:
    void ApplyAnswer(bool granted);

    bool m_initialized = false;
    int m_sdkLevel = 0;
    bool m_hasPermission = false;
    bool m_startedFromNotification = false;
    NotificationPermissionAnswer m_answer = NotificationPermissionAnswer::Denied;
    int m_permissionRequests = 0;
};

}  // namespace game
