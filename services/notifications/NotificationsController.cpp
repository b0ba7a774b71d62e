/*
 * Connects the task list, the player's notifications option and analytics to the platform's local
 * notifications. On pause each active task goes through CreateTaskNotification, which looks up its
 * texts and remaining time, down to CreateAndroidNotification, which sends it on the channel that
 * Initialize registers. Permission answers arrive through callbacks and meet in AnswerPermission,
 * which sets the option that the next pause reads. An opened notification is recognised by its
 * localised title, both at launch and while the app runs.
 */
#include "services/notifications/NotificationsController.h"

#include <memory>
#include <string>
#include <vector>

#include "items/crafting/CraftingController.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/tasks/TaskData.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/options/OptionsWindow.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowTypes.h"

namespace game {

REGISTER_COMPONENT(NotificationsController);

namespace {

using platform::LocalNotifications;

bool NotificationOptionsWindowOpen() {
    return WindowManager::GetWindowTypeOpen() == WindowTypes::OptionsWindow;
}

// The option lives in the main local player's options; without a player
// (permission asked before the save is read) there is nothing to turn.
void SetNotificationsOption(bool enabled) {
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->OptionsData().SetEnableNotifications(enabled);
}

// The options window shows the option the answer left.
void RefreshNotificationsToggle() {
    if (auto* window = WindowDirectory::GetWindowByType<OptionsWindow>(WindowTypes::OptionsWindow))
        window->RefreshNotifications();
}

}  // namespace

void NotificationsController::Awake() {
    if (!s_instance)
        s_instance = this;
}

void NotificationsController::OnDestroy() {
    // Ends the subscription made in Initialize, so that a later delivery does not call into a
    // destroyed controller.
    LocalNotifications::OnNotificationReceived().Unsubscribe(
        this, &NotificationsController::OnNotificationClicked);
    // Only the registered controller clears the reference; when a second one is destroyed, the
    // first stays registered.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void NotificationsController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_showLogs", m_showLogs);
}

// Calling this once is the caller's duty: m_initialized is set at the end but not tested at the
// start. The launch check reads the last intent before anything is cancelled.
void NotificationsController::Initialize() {
    CheckNotificationLaunch();
    RemoveAllNotifications();
    CreateNotificationChannel();
    LocalNotifications::OnNotificationReceived().Subscribe(
        this, &NotificationsController::OnNotificationClicked);
    m_initialized = true;
}

// The intent data is the same for every notification, so the title has to tell them apart. It is
// compared with the text of the language loaded now: a notification sent under another language
// does not match.
bool NotificationsController::IsTaskNotification(const platform::NotificationIntent& intent) {
    return intent.notification.title == VantorLocalization::Get(CRAFTING_NOTIFICATION_TITLE_KEY);
}

void NotificationsController::CheckNotificationLaunch() {
    const std::optional<platform::NotificationIntent> intent =
        LocalNotifications::GetLastNotificationIntent();
    if (!intent) {
        platform::Debug::Log("App was NOT launched from a notification.");
        return;
    }
    platform::Debug::Log("App was launched from a notification!");
    // A launch from another notification is logged above but not reported.
    if (IsTaskNotification(*intent))
        MerkaAnalyticsUtils::SendPushNotificationEnterAnalytics(TASK_NOTIFICATION_ID);
}

// Runs at start and on each return to the foreground. Without the cancelling on return, the next
// pause would schedule the same tasks a second time.
void NotificationsController::RemoveAllNotifications() {
    LocalNotifications::CancelAllNotifications();
    LocalNotifications::CancelAllScheduledNotifications();
    LocalNotifications::CancelAllDisplayedNotifications();
}

void NotificationsController::CreateNotificationChannel() {
    platform::NotificationChannel channel;
    channel.id = CHANNEL_ID;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = platform::NotificationImportance::Default;
    LocalNotifications::RegisterNotificationChannel(channel);
}

void NotificationsController::OnApplicationPause(bool paused) {
    // Cancelling on return comes before the player and option checks, so what was scheduled
    // earlier goes even if neither is there to allow it now.
    if (!paused) {
        RemoveAllNotifications();
        return;
    }
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // The option is read at each pause, so a change takes effect the next time the app leaves the
    // foreground.
    if (player == nullptr || !player->OptionsData().EnableNotifications())
        return;
    const CraftingController* crafting = CraftingController::Instance();
    if (crafting == nullptr)
        return;
    // A copy: the list is the task manager's.
    const std::vector<TaskDataPtr> tasks = crafting->GetAllActiveTask();
    for (const TaskDataPtr& task : tasks) {
        if (task)
            CreateTaskNotification(*task);
    }
}

// Takes one of three ways. From level 33 on without the permission, the system is asked and a
// callback sets the option. With the permission already held, the option is turned on and nothing
// is reported. Below level 33 the option is turned on, and a request from outside the settings is
// reported as 1.
void NotificationsController::RequestNotificationPermission(bool from_settings) {
    if (IsAndroid13OrNewer()) {
        if (!LocalNotifications::HasUserAuthorizedPermission(
                LocalNotifications::POST_NOTIFICATIONS)) {
            // The callbacks hold a Ref instead of a bare this and test it before use, because the
            // answer may come after this method has returned, when the controller may be gone.
            platform::Ref<NotificationsController> self = this;
            platform::PermissionCallbacks callbacks;
            callbacks.PermissionGranted = [self](const std::string& name) {
                if (self)
                    self->PermissionCallbacks_PermissionGranted(name);
            };
            callbacks.PermissionDenied = [self](const std::string& name) {
                if (self)
                    self->PermissionCallbacks_PermissionDenied(name);
            };
            callbacks.PermissionDeniedAndDontAskAgain = [self](const std::string& name) {
                if (self)
                    self->PermissionCallbacks_PermissionDeniedAndDontAskAgain(name);
            };
            // from_settings does not travel with the request; AnswerPermission looks at the open
            // window instead.
            LocalNotifications::RequestUserPermission(LocalNotifications::POST_NOTIFICATIONS,
                                                      callbacks);
            return;
        }
        SetNotificationsOption(true);
        if (from_settings)
            RefreshNotificationsToggle();
        return;
    }
    SetNotificationsOption(true);
    if (from_settings)
        RefreshNotificationsToggle();
    else
        MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(1);
}

// Logs the level on each call, then compares it: 32 gives false, 33 and 34 give true.
bool NotificationsController::IsAndroid13OrNewer() {
    const int level = platform::DeviceInfo::sdkLevel();
    platform::Debug::Log("android version: " + std::to_string(level));
    return level >= FIRST_SDK_LEVEL_WITH_PERMISSION;
}

void NotificationsController::PermissionCallbacks_PermissionGranted(
    const std::string& permissionName) {
    platform::Debug::Log(permissionName + " PermissionCallbacks_PermissionGranted");
    AnswerPermission(true);
}

void NotificationsController::PermissionCallbacks_PermissionDenied(
    const std::string& permissionName) {
    platform::Debug::Log(permissionName + " PermissionCallbacks_PermissionDenied");
    AnswerPermission(false);
}

// Takes the same path as a plain denial; only the log line tells the two apart.
void NotificationsController::PermissionCallbacks_PermissionDeniedAndDontAskAgain(
    const std::string& permissionName) {
    platform::Debug::Log(permissionName + " PermissionDeniedAndDontAskAgain");
    AnswerPermission(false);
}

// Sets the option first, because the toggle refreshed afterwards shows its value. With the options
// window open the answer is shown there, a denial also opens the information pop-up, and analytics
// hears nothing. Otherwise the answer is reported, 1 for granted and 0 for denied, even if the
// request came from the settings.
void NotificationsController::AnswerPermission(bool granted) {
    SetNotificationsOption(granted);
    if (NotificationOptionsWindowOpen()) {
        RefreshNotificationsToggle();
        if (!granted)
            WindowDirectory::OpenNotificationsPopUpInfo();
        return;
    }
    MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(granted ? 1 : 0);
}

// Covers notifications delivered after Initialize has subscribed; the launch itself is handled by
// CheckNotificationLaunch with the same title test and the same id.
void NotificationsController::OnNotificationClicked(const platform::NotificationIntent& intent) {
    if (IsTaskNotification(intent))
        MerkaAnalyticsUtils::SendPushNotificationEnterAnalytics(TASK_NOTIFICATION_ID);
}

void NotificationsController::ShowDebug(std::string_view log) {
    if (m_showLogs)
        platform::Debug::Log("[Notification Controller] " + std::string(log));
}

void NotificationsController::CreateTaskNotification(TaskData& data) {
    if (data.type == TaskTypes::CraftingPlayer)
        return;
    const std::optional<NotificationInfo> info = CreateTaskNotificationInfo(data);
    if (!info)
        return;
    CreateNotification(*info, data.GetRemainingSeconds());
}

std::optional<NotificationsController::NotificationInfo>
NotificationsController::CreateTaskNotificationInfo(const TaskData& data) {
    const ItemDatabase* database = ItemDatabase::Instance();
    // A missing database is treated like a missing item: both end in the warning and an empty
    // result.
    const GameItemSO* item = database != nullptr ? database->GetItem(data.targetId) : nullptr;
    if (item == nullptr) {
        platform::Debug::LogWarning("[WARNING] Notifications: task " + data.GetId() + " makes " +
                                    ToString(data.targetId) +
                                    ", which is not in the item database; it gets no "
                                    "notification");
        return std::nullopt;
    }
    const std::string name = VantorLocalization::Get(item->NameKey());
    // The localised item name is the description's only value. The title takes none, which lets
    // IsTaskNotification compare it with a plain lookup.
    const std::string values[] = {name};
    return NotificationInfo(VantorLocalization::Get(CRAFTING_NOTIFICATION_TITLE_KEY),
                            VantorLocalization::Get(CRAFTING_NOTIFICATION_DESC_KEY, values));
}

void NotificationsController::CreateNotification(const NotificationInfo& info,
                                                 int secondsToTrigger) {
    // The text is put together even while logs are off; ShowDebug only decides whether it is
    // written.
    ShowDebug("Create Notification with Title: " + info.Title() + "/nBody : " + info.Body() + "/n" +
              platform::Format("which will fire in {0} seconds", secondsToTrigger));
    CreateAndroidNotification(info, secondsToTrigger);
}

void NotificationsController::CreateAndroidNotification(const NotificationInfo& info,
                                                        int secondsToTrigger) {
    platform::LocalNotification notification;
    notification.title = info.Title();
    notification.text = info.Body();
    notification.smallIcon = DEFAULT_SMALL_ICON;
    notification.largeIcon = DEFAULT_BIG_ICON;
    // The delay becomes an absolute time: 51 seconds asked for at 12:00:00 fires at 12:00:51.
    notification.fireTime =
        platform::Clock::Now() + platform::TimeSpan::FromSeconds(secondsToTrigger);
    notification.color = platform::Color(1.0f, 0.0f, 0.0f, 1.0f);
    notification.intentData = INTENT_DATA;
    LocalNotifications::SendNotification(notification, CHANNEL_ID);
}

}  // namespace game
