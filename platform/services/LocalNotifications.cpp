#include "platform/services/LocalNotifications.h"

#include <filesystem>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/RunState.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/time/Clock.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

struct NotificationsState {
    // The data folder whose record was read; none before the first use.
    std::optional<std::filesystem::path> loadedFrom;
    std::vector<NotificationChannel> channels;
    std::vector<NotificationIntent> held;
    int nextId = 1;
    std::vector<std::string> cancelCalls;
    std::optional<NotificationIntent> launchIntent;
    PermissionAnswer answer = PermissionAnswer::Denied;
    std::set<std::string, std::less<>> granted;
    int permissionRequests = 0;
    Event<const NotificationIntent&> received;
};

// Behind a pointer: the event cannot be assigned, so a reset makes a new
// state.
std::unique_ptr<NotificationsState>& Holder() {
    static std::unique_ptr<NotificationsState> state = std::make_unique<NotificationsState>();
    return state;
}

std::filesystem::path RecordPath(const std::filesystem::path& folder) {
    return folder / LocalNotifications::RECORD_FILE;
}

Json ChannelToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", static_cast<int>(c.importance)},
            {"group", c.group},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"vibrationPattern", c.vibrationPattern},
            {"lockScreenVisibility", static_cast<int>(c.lockScreenVisibility)}};
}

NotificationChannel ChannelFromJson(const Json& j) {
    NotificationChannel c;
    c.id = j.value("id", "");
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = static_cast<NotificationImportance>(j.value("importance", 0));
    c.group = j.value("group", "");
    c.canShowBadge = j.value("canShowBadge", false);
    c.enableLights = j.value("enableLights", false);
    c.enableVibration = j.value("enableVibration", false);
    c.vibrationPattern = j.value("vibrationPattern", std::vector<long>{});
    c.lockScreenVisibility = static_cast<LockScreenVisibility>(j.value("lockScreenVisibility", 0));
    return c;
}

Json IntentToJson(const NotificationIntent& i) {
    const LocalNotification& n = i.notification;
    return {{"id", i.id},
            {"channel", i.channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", n.fireTime.ToString()},
            {"fireTimeTicks", n.fireTime.Ticks()},
            {"color", {n.color.r, n.color.g, n.color.b, n.color.a}},
            {"intentData", n.intentData},
            {"style", n.style},
            {"repeatInterval", n.repeatInterval},
            {"group", n.group},
            {"sortKey", n.sortKey},
            {"shouldAutoCancel", n.shouldAutoCancel},
            {"showTimestamp", n.showTimestamp}};
}

NotificationIntent IntentFromJson(const Json& j) {
    NotificationIntent i;
    i.id = j.value("id", 0);
    i.channel = j.value("channel", "");
    LocalNotification& n = i.notification;
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.fireTime = DateTime(j.value("fireTimeTicks", int64_t{0}), DateTimeKind::Local);
    const std::vector<float> color = j.value("color", std::vector<float>{});
    if (color.size() == 4)
        n.color = Color(color[0], color[1], color[2], color[3]);
    n.intentData = j.value("intentData", "");
    n.style = j.value("style", 0);
    n.repeatInterval = j.value("repeatInterval", 0.0);
    n.group = j.value("group", "");
    n.sortKey = j.value("sortKey", "");
    n.shouldAutoCancel = j.value("shouldAutoCancel", false);
    n.showTimestamp = j.value("showTimestamp", false);
    return i;
}

// What the system holds for the app in the current data folder, read once
// per run and folder.
NotificationsState& State() {
    NotificationsState& state = *Holder();
    const std::filesystem::path folder = Application::persistentDataPath();
    if (state.loadedFrom && *state.loadedFrom == folder)
        return state;
    state.loadedFrom = folder;
    state.channels.clear();
    state.held.clear();
    state.nextId = 1;
    std::string text;
    if (folder.empty() || !File::Exists(RecordPath(folder)) ||
        !File::ReadAllText(RecordPath(folder), text))
        return state;
    const Json record = Json::parse(text, nullptr, false);
    if (!record.is_object()) {
        Debug::LogWarning("[WARNING] Notifications: " + RecordPath(folder).string() +
                          " is no notification record; starting with none");
        return state;
    }
    try {
        for (const Json& c : record.value("channels", Json::array()))
            state.channels.push_back(ChannelFromJson(c));
        for (const Json& i : record.value("notifications", Json::array()))
            state.held.push_back(IntentFromJson(i));
        state.nextId = record.value("nextId", 1);
    } catch (const nlohmann::json::exception&) {
        Debug::LogWarning("[WARNING] Notifications: " + RecordPath(folder).string() +
                          " is no notification record; starting with none");
        state.channels.clear();
        state.held.clear();
        state.nextId = 1;
    }
    return state;
}

void WriteRecord() {
    NotificationsState& state = State();
    if (!state.loadedFrom || state.loadedFrom->empty())
        return;
    Json channels = Json::array();
    for (const NotificationChannel& c : state.channels)
        channels.push_back(ChannelToJson(c));
    Json held = Json::array();
    for (const NotificationIntent& i : state.held)
        held.push_back(IntentToJson(i));
    const Json record = {{"channels", std::move(channels)},
                         {"notifications", std::move(held)},
                         {"nextId", state.nextId}};
    if (!File::WriteAtomic(RecordPath(*state.loadedFrom), record.dump(2)))
        Debug::LogWarning("[WARNING] Notifications: could not write " +
                          RecordPath(*state.loadedFrom).string());
}

bool Shown(const NotificationIntent& intent) {
    return intent.notification.fireTime.Ticks() <= Clock::Now().Ticks();
}

}  // namespace

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    NotificationsState& state = State();
    for (NotificationChannel& existing : state.channels) {
        if (existing.id == channel.id) {
            existing = channel;
            WriteRecord();
            return;
        }
    }
    state.channels.push_back(channel);
    WriteRecord();
}

int LocalNotifications::SendNotification(const LocalNotification& notification,
                                         std::string_view channelId) {
    NotificationsState& state = State();
    NotificationIntent intent{state.nextId++, std::string(channelId), notification};
    state.held.push_back(std::move(intent));
    WriteRecord();
    return state.held.back().id;
}

void LocalNotifications::CancelAllNotifications() {
    NotificationsState& state = State();
    state.cancelCalls.emplace_back("all");
    state.held.clear();
    WriteRecord();
}

void LocalNotifications::CancelAllScheduledNotifications() {
    NotificationsState& state = State();
    state.cancelCalls.emplace_back("scheduled");
    std::erase_if(state.held, [](const NotificationIntent& i) { return !Shown(i); });
    WriteRecord();
}

void LocalNotifications::CancelAllDisplayedNotifications() {
    NotificationsState& state = State();
    state.cancelCalls.emplace_back("displayed");
    std::erase_if(state.held, [](const NotificationIntent& i) { return Shown(i); });
    WriteRecord();
}

std::optional<NotificationIntent> LocalNotifications::GetLastNotificationIntent() {
    return State().launchIntent;
}

Event<const NotificationIntent&>& LocalNotifications::OnNotificationReceived() {
    return State().received;
}

bool LocalNotifications::HasUserAuthorizedPermission(std::string_view permission) {
    const NotificationsState& state = State();
    return state.granted.find(permission) != state.granted.end();
}

void LocalNotifications::RequestUserPermission(std::string_view permission,
                                               const PermissionCallbacks& callbacks) {
    NotificationsState& state = State();
    ++state.permissionRequests;
    const std::string name(permission);
    switch (state.answer) {
        case PermissionAnswer::Granted:
            state.granted.insert(name);
            if (callbacks.PermissionGranted)
                callbacks.PermissionGranted(name);
            break;
        case PermissionAnswer::Denied:
            if (callbacks.PermissionDenied)
                callbacks.PermissionDenied(name);
            break;
        case PermissionAnswer::DeniedAndDontAskAgain:
            if (callbacks.PermissionDeniedAndDontAskAgain)
                callbacks.PermissionDeniedAndDontAskAgain(name);
            break;
    }
}

const std::vector<NotificationChannel>& LocalNotifications::Channels() {
    return State().channels;
}

std::vector<NotificationIntent> LocalNotifications::Scheduled() {
    std::vector<NotificationIntent> scheduled;
    for (const NotificationIntent& i : State().held) {
        if (!Shown(i))
            scheduled.push_back(i);
    }
    return scheduled;
}

std::vector<NotificationIntent> LocalNotifications::Displayed() {
    std::vector<NotificationIntent> displayed;
    for (const NotificationIntent& i : State().held) {
        if (Shown(i))
            displayed.push_back(i);
    }
    return displayed;
}

const std::vector<std::string>& LocalNotifications::CancelCalls() {
    return State().cancelCalls;
}

void LocalNotifications::SetLaunchIntent(std::optional<NotificationIntent> intent) {
    State().launchIntent = std::move(intent);
}

void LocalNotifications::Deliver(const NotificationIntent& intent) {
    State().received.Invoke(intent);
}

void LocalNotifications::SetPermissionAnswer(PermissionAnswer answer) {
    State().answer = answer;
}

void LocalNotifications::SetPermissionGranted(std::string_view permission, bool granted) {
    NotificationsState& state = State();
    if (granted)
        state.granted.insert(std::string(permission));
    else
        state.granted.erase(std::string(permission));
}

int LocalNotifications::PermissionRequests() {
    return State().permissionRequests;
}

// What a run asked is its own; what the system holds is the data folder's.
REGISTER_RUN_STATE_RESET(LocalNotifications::Reset);

void LocalNotifications::Reset() {
    Holder() = std::make_unique<NotificationsState>();
}

}  // namespace platform
