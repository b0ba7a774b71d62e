// The device's local-notification service and the runtime permission to post
// notifications: channels, notifications sent with a fire time, cancelling,
// the notification that launched the app and the event of one delivered
// while the app runs. The system keeps an app's notifications across runs:
// headless they are kept in "notifications.json" in the data folder, read
// back when a run first uses the service. The permission dialogue answers at
// once, with the answer a test or the runner set.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/time/DateTime.h"

namespace platform {

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Private = 0, Public = 1, Secret = -1 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::None;
    std::string group;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<long> vibrationPattern;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

// A notification as an app builds it. Options an app does not set stay at
// their zero values.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    // Local time at which it is shown.
    DateTime fireTime;
    Color color;
    std::string intentData;
    int style = 0;
    // Seconds between repeats; 0 shows it once.
    double repeatInterval = 0.0;
    std::string group;
    std::string sortKey;
    bool shouldAutoCancel = false;
    bool showTimestamp = false;
};

// A notification the service holds: scheduled, or shown once its fire time
// passed.
struct NotificationIntent {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

// The three answers of the permission dialogue, one called per request.
struct PermissionCallbacks {
    std::function<void(const std::string&)> PermissionGranted;
    std::function<void(const std::string&)> PermissionDenied;
    std::function<void(const std::string&)> PermissionDeniedAndDontAskAgain;
};

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

class LocalNotifications {
public:
    LocalNotifications() = delete;

    static constexpr std::string_view RECORD_FILE = "notifications.json";
    static constexpr std::string_view POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";

    static void RegisterNotificationChannel(const NotificationChannel& channel);
    // Schedules the notification on a registered or unregistered channel and
    // returns its id.
    static int SendNotification(const LocalNotification& notification, std::string_view channelId);
    // Cancelling: every notification of the app; those not shown yet; those
    // shown.
    static void CancelAllNotifications();
    static void CancelAllScheduledNotifications();
    static void CancelAllDisplayedNotifications();
    // The notification the player opened the app with, if any.
    static std::optional<NotificationIntent> GetLastNotificationIntent();
    // Raised when one of the app's notifications is delivered while it runs.
    static Event<const NotificationIntent&>& OnNotificationReceived();

    static bool HasUserAuthorizedPermission(std::string_view permission);
    static void RequestUserPermission(std::string_view permission,
                                      const PermissionCallbacks& callbacks);

    // --- What tests and the runner drive and read ---

    static const std::vector<NotificationChannel>& Channels();
    // Held notifications, in sending order: those whose fire time (by
    // Clock::Now) has not come, and those shown.
    static std::vector<NotificationIntent> Scheduled();
    static std::vector<NotificationIntent> Displayed();
    // The cancel calls in order: "all", "scheduled", "displayed".
    static const std::vector<std::string>& CancelCalls();
    static void SetLaunchIntent(std::optional<NotificationIntent> intent);
    // Delivers a held notification to the running app.
    static void Deliver(const NotificationIntent& intent);
    // The answer of later permission dialogues (Denied unless set) and
    // whether the permission is held.
    static void SetPermissionAnswer(PermissionAnswer answer);
    static void SetPermissionGranted(std::string_view permission, bool granted);
    static int PermissionRequests();

    // Forgets what this run asked, and reads the data folder's record again
    // at the next use; the record file stays.
    static void Reset();
};

}  // namespace platform
