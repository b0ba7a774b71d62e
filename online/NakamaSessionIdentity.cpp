// Device identity, the custom-id and platform sign-ins, the platform ids of
// the account and the account links of the session.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "online/NakamaSessionManager.h"
#include "online/PlatformSignIn.h"
#include "online/SessionText.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/PlatformAccounts.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Time.h"

namespace game {

using platform::Debug;
using platform::Format;
using platform::GameServerError;
using platform::PlatformAccounts;
using platform::PlatformAccountService;
using session_text::Lower;

namespace {

constexpr const char* UNLINK_ACCOUNT_RPC = "unlink_account";
// A device identifier the platform gives when it has none.
constexpr const char* NO_IDENTIFIER = "n/a";
// The most of a frame's time a platform wait counts. The wait counts whole
// microseconds, so sixty frames of 0.1 s make its 6 s exactly.
constexpr int64_t MAX_WAIT_STEP = 100'000;

// Goes through double and rounds to the nearest microsecond, so float noise disappears: 0.1f is
// slightly above 0.1, yet gives exactly 100000. Truncating, or summing the floats themselves,
// would let a wait end a frame early or late.
int64_t WaitMicroseconds(float seconds) {
    return std::llround(static_cast<double>(seconds) * 1e6);
}

// Strips each occurrence in one pass from left to right; after an erase the search goes on from
// the same index, where the following text now starts. An empty part is returned early because
// find would match it at every position and the loop would never end.
std::string RemoveAll(std::string text, const std::string& part) {
    if (part.empty())
        return text;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// The local player's id while the platform has one signed in.
std::string PlatformUserId() {
    // The empty string stands for nobody signed in. CheckSocialCoroutine compares these results
    // directly, so signing out counts as a change of player just like switching accounts.
    return PlatformAccounts::LocalUserAuthenticated() ? PlatformAccounts::LocalUserId()
                                                      : std::string();
}

// The platform records, Google Play's or Game Center's.
bool PlatformSignedIn(bool googlePlay) {
    return googlePlay ? GooglePlay::CurrentState() == GooglePlay::State::Success
                      : GameCenter::CurrentState() == GameCenter::State::Success;
}

// Differs from the negation of PlatformSignedIn: a failed or never started sign-in is neither
// signed in nor authenticating, and that is what lets the wait loop stop early on a failure.
bool PlatformAuthenticating(bool googlePlay) {
    return googlePlay ? GooglePlay::CurrentState() == GooglePlay::State::Authenticating
                      : GameCenter::CurrentState() == GameCenter::State::Authenticating;
}

// Asks the platform to sign in unless it has, then waits for its answer at
// most SOCIAL_TIMEOUT; calls back whether the record signed in.
platform::Routine PlatformWaitRoutine(bool googlePlay,
                                      NakamaSessionManager::DoneCallback callback) {
    // A platform that is already signed in is not asked again, and the callback gets its answer
    // without any frame being waited.
    if (PlatformSignedIn(googlePlay)) {
        if (callback)
            callback(true);
        co_return;
    }
    if (googlePlay)
        GooglePlay::Authenticate();
    else
        GameCenter::Authenticate(false);
    // The limit is spent in frame time rather than wall time. A 0.0167 s frame takes 16700 off it,
    // while a 2.5 s hitch takes only 100000, so one long stall, such as a loading screen, can't
    // use up the whole wait before the platform had frames to answer in.
    int64_t left = WaitMicroseconds(NakamaSessionManager::SOCIAL_TIMEOUT);
    // The loop relies on Authenticate having moved the state to Authenticating by the time it
    // returns; any other state ends the wait at the first test and is reported as it stands.
    while (PlatformAuthenticating(googlePlay) && left > 0) {
        co_await platform::NextFrame();
        left -= std::min(WaitMicroseconds(platform::Time::unscaledDeltaTime()), MAX_WAIT_STEP);
    }
    // The record is read again here instead of testing how the loop ended, so a timeout reports
    // false because the state is still Authenticating, and a success that arrives in the very last
    // frame still counts.
    if (callback)
        callback(PlatformSignedIn(googlePlay));
}

// Copies what the platform holds at the moment of the call, so the link and unlink handlers build
// it only after their wait has succeeded. The signature goes together with the salt, timestamp and
// ids it was issued with, so the fields must come from the same sign-in.
platform::GameCenterCredentials GameCenterRecord() {
    platform::GameCenterCredentials c;
    c.playerId = GameCenter::PlayerId();
    c.bundleId = GameCenter::BundleId();
    c.timestampSeconds = static_cast<int64_t>(GameCenter::TimeStamp());
    c.salt = GameCenter::Salt();
    c.signature = GameCenter::Signature();
    c.publicKeyUrl = GameCenter::PublicKeyURL();
    return c;
}

}  // namespace

// --- Device identity ---

std::string NakamaSessionManager::GetDeviceId() {
    // Sources are tried in order: the platform's own identifier, the id stored under
    // DEVICE_ID_KEY2, then a fresh GUID. The "editor" ending keeps an editor run from sharing an
    // account with a player build on the same machine.
    const std::string& identifier = platform::DeviceInfo::deviceUniqueIdentifier();
    if (!identifier.empty() && identifier != NO_IDENTIFIER)
        return platform::Application::isEditor() ? identifier + "editor" : identifier;
    std::string stored = platform::PlayerPrefs::GetString(DEVICE_ID_KEY2);
    if (!stored.empty())
        return stored;
    // The GUID is saved at once, because without a platform identifier it is the only thing that
    // ties this install to its account; losing it would produce another id at the next start.
    stored = platform::Guid::NewGuid().ToString();
    platform::PlayerPrefs::SetString(DEVICE_ID_KEY2, stored);
    platform::PlayerPrefs::Save();
    return stored;
}

// Returns the stored id, creating it on first use, and makes sure that what it returns contains
// TARVEL_ID. It may therefore write to the preferences, even though it reads like a plain getter.
std::string NakamaSessionManager::GetUniqueId() {
    std::string uniqueId = platform::PlayerPrefs::GetString(DEVICE_ID_KEY);
    bool isNew = false;
    // The literal text "undefined" in the preferences is treated like a missing id; otherwise each
    // install holding it would sign in under the same name.
    if (uniqueId.empty() || uniqueId == "undefined") {
        uniqueId = GetDeviceId();
        isNew = true;
    }
    // An id without the mark, stored or new, gets it and is written back, so this happens once per
    // id. With "abc" stored, the result and the new stored value are "abc" followed by TARVEL_ID.
    if (uniqueId.find(TARVEL_ID) == std::string::npos) {
        uniqueId += TARVEL_ID;
        SetUniqueId(uniqueId);
    } else if (isNew) {
        // Reached when DEVICE_ID_KEY was empty but GetDeviceId returned an id that already has the
        // mark, as one saved earlier by SetUniqueId under DEVICE_ID_KEY2 does. The mark must not
        // be added twice, yet the first key still has to be filled again.
        SetUniqueId(uniqueId);
    }
    return uniqueId;
}

// Writes both keys, so GetDeviceId can recover the id from DEVICE_ID_KEY2 if DEVICE_ID_KEY is lost
// and the platform gives no identifier.
void NakamaSessionManager::SetUniqueId(const std::string& uniqueId) {
    platform::PlayerPrefs::SetString(DEVICE_ID_KEY, uniqueId);
    platform::PlayerPrefs::SetString(DEVICE_ID_KEY2, uniqueId);
    platform::PlayerPrefs::Save();
}

// The mark is only part of the locally kept id: it is removed before the configured prefix and
// suffix go around the rest. Changing any of the three changes the login id, and with it the
// account that the server finds. An empty argument means this device's own id.
std::string NakamaSessionManager::GetLoginId(const std::string& uniqueId) const {
    const std::string id = uniqueId.empty() ? GetUniqueId() : uniqueId;
    return m_settings.m_loginIdPrefix + RemoveAll(id, TARVEL_ID) + m_settings.m_loginIdSuffix;
}

// --- Custom-id sign-in ---

void NakamaSessionManager::AuthenticateWithUniqueId(const std::string& uniqueIdArg,
                                                    DoneCallback callback) {
    const std::string uniqueId = uniqueIdArg.empty() ? GetUniqueId() : uniqueIdArg;
    // Without a client no reply will ever come, so the sign-in is ended here, before the caller is
    // told.
    if (!m_client) {
        AuthenticationFinished(false);
        if (callback)
            callback(false);
        return;
    }
    // Taken when the request is sent and compared in the reply, which is how a late answer is told
    // apart from the current sign-in's.
    const uint64_t generation = m_signInGeneration;
    platform::Ref<NakamaSessionManager> self = this;
    m_client->AuthenticateCustom(
        GetLoginId(uniqueId), uniqueId, true,
        [self, generation, uniqueId, callback = std::move(callback)](
            const GameServerError& error, const platform::GameSession& session) {
            NakamaSessionManager* me = self.Get();
            // An abandoned sign-in (a newer one started, or the client was
            // rebuilt) ends nothing; a Disconnect meanwhile is handled below.
            if (me == nullptr || (generation != me->m_signInGeneration &&
                                  me->m_state != SessionState::Disconnected)) {
                if (callback)
                    callback(false);
                return;
            }
            // ProcessStandardErrors runs first and may itself change the state, so the state is
            // tested only afterwards. A linked-account sign-in can start while the session is
            // Connected, hence the extra m_linkAuthenticate case; a plain Connected state is left
            // alone.
            if (!error.Ok()) {
                Debug::LogError("[ERROR] Can't login with unique id: " + uniqueId);
                me->ProcessStandardErrors(error, "AuthenticateWithUniqueId");
                // Whatever the error, the sign-in ends: a refusal (wrong key,
                // bad id, server fault) retries on the schedule like a lost
                // network instead of leaving the session authenticating.
                if (me->m_state == SessionState::Authenticating ||
                    me->m_state == SessionState::Disconnected ||
                    (me->m_state == SessionState::Connected && me->m_linkAuthenticate))
                    me->AuthenticationFinished(false);
                if (callback)
                    callback(false);
                return;
            }
            // The session is stored before it is checked, so an invalid one replaces the previous
            // session too, but its token is not passed on. SetToken comes before
            // AuthenticationFinished so that anything started by the end of the sign-in already
            // finds the new token.
            me->m_session = session;
            me->m_sessionType = SessionType::UniqueId;
            const bool valid = IsSessionValid(&me->m_session);
            if (valid) {
                Debug::Log(
                    Format("<color=green>Authenticated with Username: {0}</color>", uniqueId));
                me->SetToken(session.AuthToken());
            }
            me->AuthenticationFinished(valid);
            if (callback)
                callback(valid);
        });
}

// --- Platform sign-in ---

void NakamaSessionManager::StartPlatformWait(bool googlePlay,
                                             void (NakamaSessionManager::*done)(bool)) {
    // Each platform has a single slot shared by sign-in, association and unlinking. Starting one
    // stops the wait already running for that platform, and the stopped wait's handler is never
    // called; waits for the other platform are unaffected.
    platform::Coroutine& running = googlePlay ? m_googlePlayRoutine : m_gameCenterRoutine;
    if (running)
        StopCoroutine(running);
    running = {};
    // A sign-in that nothing would end is worse than one without the platform.
    if (!isActiveAndEnabled()) {
        (this->*done)(false);
        return;
    }
    // The manager is looked up again when the wait ends, and the result is dropped if it no longer
    // exists.
    platform::Ref<NakamaSessionManager> self = this;
    DoneCallback callback = [self, done](bool success) {
        if (NakamaSessionManager* me = self.Get())
            (me->*done)(success);
    };
    running = StartCoroutine(PlatformWaitRoutine(googlePlay, std::move(callback)));
}

// Hands out the same wait as a routine for the caller to run. It isn't kept in
// m_googlePlayRoutine, so StartPlatformWait neither stops it nor knows about it.
platform::Routine NakamaSessionManager::GooglePlayCoroutine(DoneCallback callback) {
    return PlatformWaitRoutine(true, std::move(callback));
}

platform::Routine NakamaSessionManager::GameCenterCoroutine(DoneCallback callback) {
    return PlatformWaitRoutine(false, std::move(callback));
}

void NakamaSessionManager::AuthenticateWithGooglePlay() {
    StartPlatformWait(true, &NakamaSessionManager::OnGooglePlayAuthenticate);
}

void NakamaSessionManager::AuthenticateWithGameCenter() {
    StartPlatformWait(false, &NakamaSessionManager::OnGameCenterAuthenticate);
}

// Ends the wait begun by AuthenticateWithGooglePlay(). Failure isn't the end of the sign-in: it
// continues with the custom id, and the remembered player is cleared so that CheckSocialCoroutine
// sees a later platform sign-in as a change.
void NakamaSessionManager::OnGooglePlayAuthenticate(bool success) {
    if (!success) {
        m_lastSocialId.clear();
        Debug::Log("<color=white>Google Play: Failed</color>");
        AuthenticateWithUniqueId({}, nullptr);
        return;
    }
    m_lastSocialId = PlatformUserId();
    Debug::Log("<color=green>Google Play: Success</color>");
    Debug::Log("<color=green>Authenticating with Google Play...</color>");
    AuthenticateWithGooglePlay(GooglePlay::Token());
}

void NakamaSessionManager::OnGameCenterAuthenticate(bool success) {
    if (!success) {
        m_lastSocialId.clear();
        Debug::Log("<color=white>Game Center: Failed</color>");
        AuthenticateWithUniqueId({}, nullptr);
        return;
    }
    // Remembered before the server has answered, so the id stays set even if the server refuses
    // and the custom id is used instead. CheckSocialCoroutine then doesn't reconnect over and over
    // for the same refused player.
    m_lastSocialId = PlatformUserId();
    Debug::Log("<color=green>Game Center: Success</color>");
    Debug::Log("<color=green>Authenticating with Game Center...</color>");
    AuthenticateWithGameCenter(GameCenter::BundleId(), GameCenter::PlayerId(),
                               GameCenter::PublicKeyURL(), GameCenter::Salt(),
                               GameCenter::Signature(), GameCenter::TimeString());
}

// Builds the reply shared by both platform sign-ins. Build it right when sending the request,
// since it captures the current generation. The context pointer is kept without a copy and must
// outlive the request, as string literals do; successLog is owned because it may be formatted at
// run time.
platform::GameServerCallback<platform::GameSession> NakamaSessionManager::PlatformSignInReply(
    const char* context, std::string successLog) {
    const uint64_t generation = m_signInGeneration;
    platform::Ref<NakamaSessionManager> self = this;
    return [self, generation, context, successLog = std::move(successLog)](
               const GameServerError& error, const platform::GameSession& session) {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr ||
            (generation != me->m_signInGeneration && me->m_state != SessionState::Disconnected))
            return;
        if (!error.Ok())
            me->ProcessStandardErrors(error, context);
        // A reply without an error can still carry an unusable session, so both cases lead to the
        // fallback. The session is checked before it is stored, which leaves m_session untouched
        // by a failed platform sign-in.
        if (!error.Ok() || !IsSessionValid(&session)) {
            // After a Disconnect the sign-in only ends: the custom id would
            // sign in just to be disconnected again.
            if (me->m_state == SessionState::Disconnected) {
                me->AuthenticationFinished(false);
                return;
            }
            // A lost server has ended the sign-in already: the custom id
            // would only fail the same way and count the loss twice.
            if (!error.Ok() && me->m_state != SessionState::Authenticating)
                return;
            me->AuthenticateWithUniqueId({}, nullptr);
            return;
        }
        me->m_session = session;
        Debug::Log(successLog);
        me->SetToken(session.AuthToken());
        me->m_sessionType = SessionType::Social;
        me->AuthenticationFinished(true);
    };
}

void NakamaSessionManager::AuthenticateWithGooglePlay(const std::string& token) {
    // A platform can report success without giving a token; such a sign-in goes straight to the
    // custom id instead of sending a request with nothing to verify.
    if (token.empty() || !m_client) {
        AuthenticateWithUniqueId({}, nullptr);
        return;
    }
    m_client->AuthenticateGoogle(
        token, {}, false,
        PlatformSignInReply("AuthenticateWithGooglePlay",
                            "<color=green>Authenticated with Google Play</color>"));
}

void NakamaSessionManager::AuthenticateWithGameCenter(
    const std::string& bundleId, const std::string& playerId, const std::string& publicKeyUrl,
    const std::string& salt, const std::string& signature, const std::string& timestampSeconds) {
    if (!m_client) {
        AuthenticateWithUniqueId({}, nullptr);
        return;
    }
    // The timestamp arrives as text. from_chars reads leading digits and leaves the field at its
    // default if there are none, so "1700000000.5" gives 1700000000.
    platform::GameCenterCredentials credentials;
    credentials.bundleId = bundleId;
    credentials.playerId = playerId;
    credentials.publicKeyUrl = publicKeyUrl;
    credentials.salt = salt;
    credentials.signature = signature;
    // Unreadable text signs in with 0, which the server refuses.
    std::from_chars(timestampSeconds.data(), timestampSeconds.data() + timestampSeconds.size(),
                    credentials.timestampSeconds);
    m_client->AuthenticateGameCenter(
        credentials, {}, false,
        PlatformSignInReply(
            "AuthenticateWithGameCenter",
            Format("<color=green>Authenticated with Game Center: {0}</color>", bundleId)));
}

// --- Platform ids of the account ---

void NakamaSessionManager::AssociateAndCacheIds(const platform::ApiUser& user) {
    // Only the platform in use is considered, and only when the account has no id for it yet. An
    // account that already has a different id is not relinked here; CheckAssociatedIds detects
    // that for Game Center.
    switch (PlatformAccounts::Service()) {
        case PlatformAccountService::GameCenter:
            if (user.gamecenterId.empty())
                AssociateGameCenter();
            break;
        case PlatformAccountService::GooglePlay:
            if (user.googleId.empty())
                AssociateGoogle();
            break;
        case PlatformAccountService::None:
            break;
    }
}

void NakamaSessionManager::AssociateGoogle() {
    StartPlatformWait(true, &NakamaSessionManager::OnGooglePlayAssociate);
}

void NakamaSessionManager::AssociateGameCenter() {
    StartPlatformWait(false, &NakamaSessionManager::OnGameCenterAssociate);
}

void NakamaSessionManager::OnGooglePlayAssociate(bool success) {
    if (!success) {
        Debug::Log("<color=green>Google Play: Failed</color>");
        return;
    }
    Debug::Log("<color=green>Google Play: Success</color>");
    Debug::Log("<color=green>Associating with Google Play...</color>");
    if (!m_client)
        return;
    // m_session is read when the wait ends, so the link goes to the account signed in by then,
    // which may not be the one that was current when the association started.
    m_client->LinkGoogle(m_session, GooglePlay::Token(),
                         PlatformLinkReply(&NakamaAccountDetails::m_hasGooglePlay, true,
                                           "<color=green>Google Play: Associated</color>"));
}

void NakamaSessionManager::OnGameCenterAssociate(bool success) {
    if (!success) {
        Debug::Log("<color=green>Game Center: Failed</color>");
        return;
    }
    Debug::Log("<color=green>Game Center: Success</color>");
    Debug::Log("<color=green>Associating with Game Center...</color>");
    if (!m_client)
        return;
    m_client->LinkGameCenter(m_session, GameCenterRecord(),
                             PlatformLinkReply(&NakamaAccountDetails::m_hasGameCenter, true,
                                               "<color=green>Game Center: Associated</color>"));
}

// Serves linking and unlinking alike: flag selects which field of m_account to update and linked
// is the value it gets. The field changes only once the server confirms, so after an error it
// still shows the last known state. The error text passes through Redact before being logged.
platform::GameServerDone NakamaSessionManager::PlatformLinkReply(bool NakamaAccountDetails::*flag,
                                                                 bool linked, const char* doneLog) {
    platform::Ref<NakamaSessionManager> self = this;
    return [self, flag, linked, doneLog](const GameServerError& error) {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr)
            return;
        if (!error.Ok()) {
            Debug::Log(Format(linked ? "<color=white>Associate Failed: {0}</color>"
                                     : "<color=white>Unlink Failed: {0}</color> Error=",
                              me->Redact(error.message)));
            return;
        }
        Debug::Log(doneLog);
        me->m_account.*flag = linked;
    };
}

// Returns true when there is no conflict, which includes a missing id on either side and any
// platform but Game Center. Ids are compared in lower case, so "G:12AB" and "g:12ab" match. On a
// mismatch conflictId receives the local id in lower case; otherwise it is empty.
bool NakamaSessionManager::CheckAssociatedIds(const platform::ApiUser& user,
                                              std::string& conflictId) const {
    conflictId.clear();
    if (PlatformAccounts::Service() != PlatformAccountService::GameCenter)
        return true;
    const std::string associated = Lower(user.gamecenterId);
    const std::string local = Lower(GameCenter::PlayerId());
    if (associated.empty() || local.empty() || associated == local)
        return true;
    Debug::Log(Format("Associated Id mismatch detected! LocalId: {0} != AssociatedId: {1}", local,
                      associated));
    conflictId = local;
    return false;
}

// Unlinking starts with the platform wait as well, because the unlink request needs the token or
// signed credentials of a signed-in player. If that sign-in fails, the link stays as it is.
void NakamaSessionManager::UnlinkSocial() {
    switch (PlatformAccounts::Service()) {
        case PlatformAccountService::GameCenter:
            StartPlatformWait(false, &NakamaSessionManager::OnGameCenterUnlink);
            break;
        case PlatformAccountService::GooglePlay:
            StartPlatformWait(true, &NakamaSessionManager::OnGooglePlayUnlink);
            break;
        case PlatformAccountService::None:
            break;
    }
}

void NakamaSessionManager::OnGooglePlayUnlink(bool success) {
    if (!success || !m_client)
        return;
    m_client->UnlinkGoogle(m_session, GooglePlay::Token(),
                           PlatformLinkReply(&NakamaAccountDetails::m_hasGooglePlay, false,
                                             "<color=green>Google Play: Unlinked</color>"));
}

void NakamaSessionManager::OnGameCenterUnlink(bool success) {
    if (!success || !m_client)
        return;
    m_client->UnlinkGameCenter(m_session, GameCenterRecord(),
                               PlatformLinkReply(&NakamaAccountDetails::m_hasGameCenter, false,
                                                 "<color=green>Game Center: Unlinked</color>"));
}

// Asks the platform again who is signed in and reconnects if the player differs from the
// remembered one. Unlike PlatformWaitRoutine it measures elapsed time, so a 2.5 s hitch uses up
// 2.5 s of SOCIAL_TIMEOUT.
platform::Routine NakamaSessionManager::CheckSocialCoroutine() {
    const double start = UnscaledNow();
    // Copied before the first wait, since other methods may change m_lastSocialId while this
    // routine is suspended.
    const std::string remembered = m_lastSocialId;
    switch (PlatformAccounts::Service()) {
        case PlatformAccountService::GameCenter:
            Debug::Log("<color=white>Checking social credentials...</color>");
            GameCenter::Authenticate(true);
            while (GameCenter::CurrentState() == GameCenter::State::Authenticating &&
                   UnscaledNow() - start < SOCIAL_TIMEOUT)
                co_await platform::NextFrame();
            break;
        case PlatformAccountService::GooglePlay:
            Debug::Log("<color=white>Checking social credentials...</color>");
            GooglePlay::Authenticate();
            while (GooglePlay::CurrentState() == GooglePlay::State::Authenticating &&
                   UnscaledNow() - start < SOCIAL_TIMEOUT)
                co_await platform::NextFrame();
            break;
        case PlatformAccountService::None:
            co_await platform::NextFrame();
            break;
    }
    const std::string current = PlatformUserId();
    // Two empty ids are equal, so staying signed out causes no reconnect, while going from "A" to
    // empty does.
    if (current == remembered)
        co_return;
    Debug::Log(
        Format("<color=white>Social credentials have changed! {0} != {1} Reconnecting...</color>",
               current, m_lastSocialId));
    // Updated before Reconnect so that a later check compares with the new player and doesn't
    // reconnect for the same change again.
    m_lastSocialId = current;
    Reconnect();
}

// --- Account links ---

void NakamaSessionManager::AuthenticateLinkedAccount(const std::string& link) {
    // Must be set before the request: the error path of AuthenticateWithUniqueId reads it to end a
    // sign-in that failed while still Connected. The callback clears it on success and on failure
    // alike, whereas m_followedLink stays set.
    m_linkAuthenticate = true;
    m_followedLink = true;
    platform::Ref<NakamaSessionManager> self = this;
    // Runs as soon as the sign-in ends, before the linked account's data
    // load, which then counts the account as linked.
    AuthenticateWithUniqueId(link, [self](bool success) {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr)
            return;
        me->m_linkAuthenticate = false;
        me->m_account.m_isLinked = success;
        Debug::Log(success ? "<color=green>Connected to linked account</color>"
                           : "<color=white>Failed to connect to linked account</color>");
    });
}

// Sends no unlink request itself: it records the wish in m_removeLinkOnAuthenticate and
// reconnects. The flag has to be set first so that the new sign-in can see it.
void NakamaSessionManager::UnlinkAccount() {
    m_removeLinkOnAuthenticate = true;
    Reconnect();
}

// Makes the actual server call. No callback is given, so the outcome isn't reported to the caller.
void NakamaSessionManager::UnlinkAccountInternal() {
    RPC(UNLINK_ACCOUNT_RPC, {}, true, nullptr);
}

}  // namespace game
