// The game's use of the device's local notifications: the game's channel,
// the runtime permission on newer systems, one notification per task of the
// task list while the app is in the background (cancelled on return), and
// the report of an app opened from one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/services/LocalNotifications.h"

namespace game {

class TaskData;

class NotificationsController : public platform::Component {
public:
    static constexpr const char* DEFAULT_SMALL_ICON = "default_small_icon";
    static constexpr const char* DEFAULT_BIG_ICON = "default_big_icon";
    static constexpr const char* CRAFTING_NOTIFICATION_TITLE_KEY =
        "CRAFTING_NOTIFICATION_TITLE_KEY";
    static constexpr const char* CRAFTING_NOTIFICATION_DESC_KEY = "CRAFTING_NOTIFICATION_DESC_KEY";
    // The game's notification channel.
    static constexpr const char* CHANNEL_ID = "Survival";
    // The intent data of every notification.
    static constexpr const char* INTENT_DATA = "notification";
    // The id "push_notif_enter" reports for a launch from a task's
    // notification.
    static constexpr const char* TASK_NOTIFICATION_ID = "task_completed";
    // The first system level that asks for the notification permission.
    static constexpr int FIRST_SDK_LEVEL_WITH_PERMISSION = 33;

    class NotificationInfo {
    public:
        NotificationInfo(std::string title, std::string body)
            : m_title(std::move(title)), m_body(std::move(body)) {}
        const std::string& Title() const { return m_title; }
        const std::string& Body() const { return m_body; }

    private:
        std::string m_title;
        std::string m_body;
    };

    // The registered controller, or none. A second controller neither
    // replaces the first nor removes itself.
    static NotificationsController* Instance() { return s_instance.Get(); }

    // Once per run, from the game start: the launch check, cancelling what
    // is held, the channel, and the delivered-notification handler.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }
    void CheckNotificationLaunch();
    static void RemoveAllNotifications();
    static void CreateNotificationChannel();

    // Asks for the notification permission where the system needs it and
    // sets the player's notifications option from the answer.
    void RequestNotificationPermission(bool from_settings);
    bool IsAndroid13OrNewer();
    void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
    void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
    void PermissionCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName);

    void OnNotificationClicked(const platform::NotificationIntent& intent);
    void ShowDebug(std::string_view log);

    // One notification for the task, fired when it ends; none for the
    // player's own crafting, nor for a task whose item is not in the item
    // database (warned about).
    void CreateTaskNotification(TaskData& data);
    // The task's title and body; none, with a warning, when the task's item
    // is not in the item database.
    static std::optional<NotificationInfo> CreateTaskNotificationInfo(const TaskData& data);
    void CreateNotification(const NotificationInfo& info, int secondsToTrigger);
    static void CreateAndroidNotification(const NotificationInfo& info, int secondsToTrigger);

    void SetShowLogs(bool showLogs) { m_showLogs = showLogs; }

    void Awake() override;
    void OnDestroy() override;
    // Leaving the foreground schedules the task list's notifications;
    // returning cancels every notification.
    void OnApplicationPause(bool paused) override;
    void Deserialize(platform::JsonReader& reader) override;

private:
    void AnswerPermission(bool granted);
    static bool IsTaskNotification(const platform::NotificationIntent& intent);

    bool m_showLogs = false;
    bool m_initialized = false;

    static inline platform::Ref<NotificationsController> s_instance;
};

}  // namespace game
