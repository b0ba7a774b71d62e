// The session's server notifications: the stored ones listed once per socket
// connection from the kept cursor, live ones from the socket's buffer, each
// processed by code and subject, and the persistent ones deleted on the
// server once processed.
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "online/NakamaSessionManager.h"
#include "online/ServerExt.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

using platform::Debug;
using platform::Format;
using platform::GameServerError;

namespace {

// How long an invitation without an expiry of its own may be accepted.
constexpr double NOTIFICATION_INVITE_MINUTES = 2.0;
// At most this many received invitations are held; a new sender's drops the oldest.
constexpr size_t NOTIFICATION_MAX_INVITES = 3;

// Unix epoch milliseconds given as text or as a JSON integer.
bool NotificationEpochMs(const ServerDictionary& value, int64_t& ms) {
    // This test comes first because is_number_integer is also true for unsigned values, and one
    // above INT64_MAX would turn into a negative time in the conversion below.
    if (value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX)
        return false;
    if (value.is_number_integer()) {
        ms = value.get<int64_t>();
        return true;
    }
    if (value.is_number_float()) {
        // The server module's Lua numbers are doubles; a whole one is an integer.
        const double number = value.get<double>();
        // Not every double has an int64_t value, and casting one that doesn't is undefined. 1.7e12
        // passes and becomes 1700000000000, while 1.5, NaN and infinity are refused. The 9.0e18
        // limit lies below INT64_MAX, which is about 9.22e18.
        if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9.0e18)
            return false;
        ms = static_cast<int64_t>(number);
        return true;
    }
    if (!value.is_string())
        return false;
    // Text goes through the parser and its result is the answer, so "1700000400000" is read while
    // a word such as "soon" is refused.
    return ServerExt::ParseInt64(value.get_ref<const std::string&>(), ms);
}

// The text under key, when there is one.
const std::string* NotificationText(const ServerDictionary& content, const char* key) {
    // The returned pointer refers to the string inside content, so it is usable while content
    // lives and stays unchanged. A missing key and a value of another type both give null.
    auto it = content.find(key);
    return it != content.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

// Both the live path and the listing ask this, so the two agree on what gets deleted from the
// server.
bool NakamaSessionManager::ShouldPurgeNotification(const ApiNotificationCopy& notification) {
    return notification.Persistent();
}

void NakamaSessionManager::Process(const ApiNotificationCopy& notification) {
    Process(notification, true);
}

// With purgeImmediate a persistent notification is deleted by a request of its own once its
// handlers have returned. The listing passes false because it collects the ids and deletes the
// whole page with one request.
void NakamaSessionManager::Process(const ApiNotificationCopy& notification, bool purgeImmediate) {
    Debug::Log(Format("<color=cyan>[NOTIFICATION]: {0}, Code: {1}</color>\n{2}",
                      notification.Subject(), notification.Code(), notification.Content()));
    // A handler may have destroyed the session: nothing is purged then.
    platform::Ref<NakamaSessionManager> self = this;
    if (notification.Code() == SYSTEM_NOTIFICATION_CODE) {
        // The false argument turns off exceptions: text that isn't JSON gives a discarded value,
        // which is not an object. The condition below then stops before ApplySystemNotification,
        // and the error text set here is the one logged.
        const ServerDictionary content =
            ServerDictionary::parse(notification.Content(), nullptr, false);
        std::string error = "the content is not a JSON object";
        if (!content.is_object() || !ApplySystemNotification(notification, content, error))
            Debug::LogError(Format("[ERROR] Failed to process system notification: {0}. Error={1}",
                                   notification.Subject(), error));
    } else {
        OnNotification.Invoke(notification);
    }
    NakamaSessionManager* me = self.Get();
    // A system notification that failed to apply still gets here, so a malformed persistent one is
    // logged once and deleted like the others.
    if (me == nullptr || !purgeImmediate || !ShouldPurgeNotification(notification))
        return;
    me->PurgeNotifications({notification.Id()}, "Process", nullptr);
}

// False means the content didn't have the expected form, and error then says why. True covers an
// applied notification as well as one ignored on purpose, such as an unknown subject, so neither
// of these is logged as an error.
bool NakamaSessionManager::ApplySystemNotification(const ApiNotificationCopy& notification,
                                                   const ServerDictionary& content,
                                                   std::string& error) {
    const std::string& subject = notification.Subject();
    if (subject == "MAINTENANCE") {
        // This comes before the content is looked at, so in an admin session even a malformed
        // maintenance notice passes without an error.
        if (m_isAdminSession)
            return true;
        // Drained after its session ended (a sign-out, as the end of a
        // support session; a failed sign-in) or while the next one signs in,
        // it changes nothing: that sign-in reads the account's own state.
        if (m_state == SessionState::Disconnected || m_state == SessionState::Waiting ||
            m_state == SessionState::Authenticating || m_state == SessionState::ServerRestarting)
            return true;
        auto state = content.find("state");
        if (state == content.end() || !state->is_boolean()) {
            error = "\"state\" is missing or not a boolean";
            return false;
        }
        if (!state->get<bool>()) {
            m_state = SessionState::Ready;
            return true;
        }
        // The state changes before the end time is looked up. Without "ends_at" the session is
        // therefore in maintenance, but the call reports an error and OnMaintenance isn't raised.
        m_state = SessionState::Maintenance;
        auto endsAt = content.find("ends_at");
        if (endsAt == content.end()) {
            error = "\"ends_at\" is missing";
            return false;
        }
        int64_t ms = 0;
        // An end time that can't be read keeps the earlier m_maintanence, and the event is still
        // raised.
        if (NotificationEpochMs(*endsAt, ms))
            m_maintanence = ServerExt::ToDateTime(ms);
        OnMaintenance.Invoke();
        return true;
    }
    if (subject == "REWARD") {
        const std::string* key = NotificationText(content, "key");
        auto value = content.find("value");
        if (key == nullptr || value == content.end() || !value->is_object()) {
            error = "\"key\" (text) or \"value\" (a JSON object) is missing";
            return false;
        }
        // Rewards go in at the front, so the latest one received is at index 0.
        m_rewards.insert(m_rewards.begin(), ServerReward{*key, *value});
        return true;
    }
    if (subject == "INVITE") {
        const std::string* matchId = NotificationText(content, "match_id");
        if (matchId == nullptr) {
            error = "\"match_id\" is missing or not text";
            return false;
        }
        const std::string* name = NotificationText(content, "name");
        // The default expiry is set first and replaced when "expiry_date" can be read. A missing
        // or unreadable date therefore leaves two minutes from now instead of rejecting the
        // invitation.
        platform::DateTime expiry = UtcNow().AddMinutes(NOTIFICATION_INVITE_MINUTES);
        int64_t ms = 0;
        if (auto expiryDate = content.find("expiry_date");
            expiryDate != content.end() && NotificationEpochMs(*expiryDate, ms))
            expiry = ServerExt::ToDateTime(ms);
        ApplyMatchInvite(notification, *matchId, name != nullptr ? *name : std::string(), expiry);
        return true;
    }
    if (subject == "REVOKE_INVITE") {
        // ApplyMatchInvite holds at most one invitation per sender, so erasing the first match is
        // enough. The content isn't read, and a sender with nothing held changes nothing.
        auto invite = std::find_if(
            m_matchInvites.begin(), m_matchInvites.end(),
            [&](const MatchInvite& held) { return held.m_senderId == notification.SenderId(); });
        if (invite != m_matchInvites.end())
            m_matchInvites.erase(invite);
        return true;
    }
    if (subject == "DEVICE_ID") {
        auto deviceId = content.find("device_id");
        if (deviceId == content.end())
            return true;
        if (!deviceId->is_string()) {
            error = "\"device_id\" is not text";
            return false;
        }
        const std::string& received = deviceId->get_ref<const std::string&>();
        const std::string own = GetDeviceId();
        // An empty id counts as no device at all, and the session's own id is its own sign-in
        // coming back; neither raises the event.
        if (!received.empty() && received != own) {
            Debug::Log(Format("<color=orange>Another device has connected! {0} != {1}</color>",
                              received, own));
            OnDifferentDeviceConnected.Invoke();
        }
        return true;
    }
    if (subject == "SAVE_UPDATED") {
        Debug::Log("<color=orange>User data has been changed on the server</color>");
        OnUserChanged.Invoke();
    }
    return true;
}

// Keeps m_matchInvites to one entry per sender and three senders, ordered by when each sender was
// first added. With u1, u2 and u3 held, u4 pushes out u1. A renewal from u2 changes its entry in
// place, so it doesn't become younger and is still the next to be dropped.
void NakamaSessionManager::ApplyMatchInvite(const ApiNotificationCopy& notification,
                                            const std::string& matchId,
                                            const std::string& senderName,
                                            const platform::DateTime& expiry) {
    for (MatchInvite& held : m_matchInvites) {
        if (held.m_senderId == notification.SenderId()) {
            // A sender's new invitation renews the one held; its name stays.
            held.m_matchId = matchId;
            held.m_expiryDate = expiry;
            return;
        }
    }
    if (m_matchInvites.size() >= NOTIFICATION_MAX_INVITES)
        m_matchInvites.erase(m_matchInvites.begin());
    m_matchInvites.emplace_back(senderName, notification.SenderId(), matchId, expiry);
}

void NakamaSessionManager::GetNotifications(bool unseenOnly) {
    if (!m_client)
        return;
    // An empty cursor lists from the beginning, and the kept one lists what came after it.
    const std::string cursor = unseenOnly ? m_notificationCursor : std::string();
    platform::Ref<NakamaSessionManager> self = this;
    // The number of the current connection travels with the request, so the answer can tell
    // whether that connection has ended in the meantime.
    const uint64_t connection = m_notificationConnection;
    m_client->ListNotifications(
        m_session, MAX_NOTIFICATIONS, cursor,
        [self, connection](const GameServerError& error, const platform::NotificationList& list) {
            NakamaSessionManager* me = self.Get();
            if (me == nullptr)
                return;
            if (!error.Ok()) {
                me->ProcessStandardErrors(error, "GetNotifications");
                return;
            }
            // An unchanged cursor isn't written to the preferences again. The write stands before
            // the loop, which can return early when a handler destroys the session.
            if (list.cacheableCursor != me->m_notificationCursor) {
                me->m_notificationCursor = list.cacheableCursor;
                platform::PlayerPrefs::SetString(NOTIFICATION_CURSOR_KEY, list.cacheableCursor);
                platform::PlayerPrefs::Save();
            }
            std::vector<std::string> purge;
            purge.reserve(MAX_NOTIFICATIONS);
            int processed = 0;
            for (const platform::ApiNotification& listed : list.notifications) {
                const ApiNotificationCopy notification(listed);
                // The id is taken before the handlers run. If one of them destroys the session,
                // the function returns below and nothing from this page is deleted.
                if (ShouldPurgeNotification(notification))
                    purge.push_back(notification.Id());
                me->Process(notification, false);
                ++processed;
                // A handler may have ended the session.
                me = self.Get();
                if (me == nullptr)
                    return;
            }
            Debug::Log(Format("<color=green>Fetched Notifications: {0}</color>", processed));
            // NotificationsOutOfDate raises the connection number. If the request left under 3 and
            // the socket closed since, the number is 4, the comparison fails and the flag stays
            // false for the next connection's listing.
            const auto upToDate = [self, connection] {
                NakamaSessionManager* session = self.Get();
                if (session != nullptr && session->m_notificationConnection == connection)
                    session->m_notificationsUpToDate = true;
            };
            // With nothing to delete the listing is complete here. Otherwise the flag waits for
            // the delete to succeed, and a failed one leaves it unset.
            if (purge.empty())
                return upToDate();
            me->PurgeNotifications(std::move(purge), "GetNotifications", [upToDate](bool purged) {
                if (purged)
                    upToDate();
            });
        });
}

// Clearing the flag alone would not be enough: an answer still on its way could set it again. The
// new number makes that answer out of date.
void NakamaSessionManager::NotificationsOutOfDate() {
    m_notificationsUpToDate = false;
    ++m_notificationConnection;
}

// When given, done is called exactly once per answer, or at once with false when there is no
// client. The context pointer is kept until the answer arrives, so it must outlive the request;
// the callers here pass string literals.
void NakamaSessionManager::PurgeNotifications(std::vector<std::string> ids, const char* context,
                                              DoneCallback done) {
    if (!m_client) {
        if (done)
            done(false);
        return;
    }
    const size_t count = ids.size();
    platform::Ref<NakamaSessionManager> self = this;
    m_client->DeleteNotifications(
        m_session, ids,
        [self, count, context, done = std::move(done)](const GameServerError& error) {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                if (me != nullptr)
                    me->ProcessStandardErrors(error, context);
            } else {
                Debug::Log(Format("<color=green>Purged Notifications: {0}</color>", count));
            }
            // This runs even when the session is gone, so a callback has to look the session up
            // again itself, as upToDate does.
            if (done)
                done(error.Ok());
        });
}

}  // namespace game
