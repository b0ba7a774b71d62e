// Device identity, the login id and its build defaults, the platform sign-ins
// with their wait and fallback to the custom id, the platform ids of the
// account, and account links, against survivor-devserver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "online/PlatformSignIn.h"
#include "online/SessionTestSupport.h"
#include "platform/gameserver/PlatformAccounts.h"
#include "platform/io/Application.h"
#include "platform/services/DeviceInfo.h"

using namespace game;
using namespace game::session_test;
using platform::DeviceInfo;
using platform::PlatformAccounts;
using platform::PlatformAccountService;

namespace {

// Every character one of the others, or a letter or digit when alnum.
bool OnlyOf(const std::string& text, const std::string& others, bool alnum) {
    // An empty text passes, because all_of holds for an empty range, so both tests that use this
    // helper also check the length.
    return std::all_of(text.begin(), text.end(), [&](char c) {
        // The cast keeps isalnum defined: a char above 127 can be negative, and the function
        // accepts only unsigned char values and EOF.
        return (alnum && std::isalnum(static_cast<unsigned char>(c))) ||
               others.find(c) != std::string::npos;
    });
}

// Each case starts from empty preferences, calls GetUniqueId once and then reads both keys, so the
// stored values can only come from that call. The second half checks the GUID that stands in for a
// missing device identifier.
TEST_F(NakamaSessionManagerTest, TheUniqueIdComesFromTheDeviceAndIsStoredUnderBothKeys) {
    struct Case {
        const char* name;
        const char* identifier;  // the platform's device identifier
        bool editor;
        const char* stored;  // under "GS_DEVICE_ID_KEY"; nullptr for nothing
        // Expected both as the returned id and as the value left under DEVICE_ID_KEY.
        const char* expected;
        const char* deviceKey;  // then under "gs.deviceid"
    };
    // A stored id wins over the device identifier: "old-id" becomes "old-id_tarvelId" although the
    // device is "machine-3". The text "undefined" counts as nothing stored. An id that already
    // ends in the suffix comes back untouched, and the second key stays empty in that case. In the
    // editor the word "editor" goes before the suffix.
    const Case cases[] = {
        {"from the device", "machine-1", false, nullptr, "machine-1_tarvelId",
         "machine-1_tarvelId"},
        {"in the editor", "machine-1", true, nullptr, "machine-1editor_tarvelId",
         "machine-1editor_tarvelId"},
        {"undefined is replaced", "machine-2", false, "undefined", "machine-2_tarvelId",
         "machine-2_tarvelId"},
        {"a stored id gets the suffix", "machine-3", false, "old-id", "old-id_tarvelId",
         "old-id_tarvelId"},
        {"a stored id is kept as it is", "machine-4", false, "kept_tarvelId", "kept_tarvelId", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the id stored by the previous case would be found and returned in place of
        // one made from this case's identifier.
        PlayerPrefs::DeleteAll();
        DeviceInfo::SetDeviceUniqueIdentifier(c.identifier);
        platform::Application::SetEditor(c.editor);
        if (c.stored != nullptr)
            PlayerPrefs::SetString(NakamaSessionManager::DEVICE_ID_KEY, c.stored);
        // This call must come before the two reads below, because it is what writes the
        // preferences they check.
        EXPECT_EQ(NakamaSessionManager::GetUniqueId(), c.expected);
        EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::DEVICE_ID_KEY), c.expected);
        EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::DEVICE_ID_KEY2), c.deviceKey);
    }

    // Without a usable identifier the device gets a GUID once.
    for (const char* none : {"n/a", ""}) {
        SCOPED_TRACE(none);
        PlayerPrefs::DeleteAll();
        platform::Application::SetEditor(false);
        DeviceInfo::SetDeviceUniqueIdentifier(none);
        const std::string first = NakamaSessionManager::GetDeviceId();
        // A GUID in text form has 32 hexadecimal digits and 4 dashes, 36 characters in all; the
        // two checks below cover the character set and the dashes.
        EXPECT_EQ(first.size(), 36u) << first;
        EXPECT_TRUE(OnlyOf(first, "0123456789abcdef-", false)) << first;
        EXPECT_EQ(std::count(first.begin(), first.end(), '-'), 4) << first;
        // A second call must return the same GUID. A fresh one at each call would give the player
        // a new account at each start.
        EXPECT_EQ(NakamaSessionManager::GetDeviceId(), first);
        EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::DEVICE_ID_KEY2), first);
    }
}

// Checks the shape of the build's prefix and suffix, then that default settings carry them, and
// last that a real sign-in works with the login id made from them.
TEST_F(NakamaSessionManagerTest, TheLoginIdWrapsTheDeviceIdInTheBuildsSecretPrefixAndSuffix) {
    const std::string& prefix = NakamaSessionManager::AdvancedSettings::BuildLoginIdPrefix();
    const std::string& suffix = NakamaSessionManager::AdvancedSettings::BuildLoginIdSuffix();
    EXPECT_EQ(prefix.size(), 17u);
    EXPECT_EQ(suffix.size(), 14u);
    EXPECT_TRUE(OnlyOf(suffix, "$_", true)) << suffix;
    NakamaSessionManager::AdvancedSettings defaults;
    EXPECT_EQ(defaults.m_loginIdPrefix, prefix);
    EXPECT_EQ(defaults.m_loginIdSuffix, suffix);

    StartServer();
    DeviceInfo::SetDeviceUniqueIdentifier("device-42");
    NakamaSessionManager* session = CreateSession(false);
    // Fresh settings bring in the build's own prefix and suffix. They have to be in place, with
    // the server key, before the client is configured and the login id is built.
    session->Settings() = NakamaSessionManager::AdvancedSettings{};
    session->Settings().m_serverKey = SERVER_KEY;
    session->ConfigureClientAndSocket();
    // The "_tarvelId" ending is dropped before wrapping: 17 characters of prefix, the 9 of
    // "device-42" and 14 of suffix give a login id of 40.
    EXPECT_EQ(session->GetLoginId("device-42_tarvelId"), prefix + "device-42" + suffix);
    // An empty argument stands for this device's own id, so the result equals the one above.
    EXPECT_EQ(session->GetLoginId(""), prefix + "device-42" + suffix);
    // The build's secrets never reach the log (checked after every test).
    session->Authenticate(true);
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    // The log names the user by the unique id with its ending, not by the wrapped login id that
    // the server receives.
    EXPECT_TRUE(m_log.Contains("Authenticated with Username: device-42_tarvelId"));
}

// A device with a platform account service, signed in or not.
class PlatformSessionTest : public NakamaSessionManagerTest {
protected:
    // Pumps until the session is Ready, checks which kind of sign-in got it there and returns the
    // same pointer, so a test can create and check a session in one expression.
    NakamaSessionManager* SignedIn(NakamaSessionManager* session, SessionType type) {
        EXPECT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
        EXPECT_EQ(session->AuthType(), type);
        // The expectations above don't stop the test when they fail, so the session may still be
        // missing here.
        if (session->CurrentSession() != nullptr)
            m_tokens.push_back(session->CurrentSession()->AuthToken());
        return session;
    }

    // Only the player id varies between calls; the remaining fields are constant, so two
    // identities differ in nothing but the player.
    static platform::GameCenterIdentity Identity(const std::string& playerId) {
        platform::GameCenterIdentity identity;
        identity.playerId = playerId;
        identity.bundleId = "com.tarvel.game";
        identity.publicKeyUrl = "https://keys.example/gc.cer";
        identity.salt = "c2FsdA==";
        identity.signature = "c2lnbmF0dXJl";
        identity.timestamp = 1'700'000'000'000;
        return identity;
    }
};

TEST_F(PlatformSessionTest,
       APlatformThatNeverAnswersIsGivenUpAfterSixSecondsCountedAtATenthPerFrame) {
    StartServer();
    PlatformAccounts::SetService(PlatformAccountService::GooglePlay);
    PlatformAccounts::SetSignedInPlayer("gp-player", "google-token-1");
    // Holding the answers has to start before Authenticate, or the platform would answer the
    // request and there would be no wait to measure.
    PlatformAccounts::SetHoldAnswers(true);
    NakamaSessionManager* session = CreateSession(false);
    session->Authenticate(true);
    int frames = 0;
    // The limit of 100 frames ends the loop if the session never gives up; the count check below
    // then fails instead of the test hanging.
    while (!m_log.Contains("Google Play: Failed") && frames < 100) {
        // Frames are run by hand here, not through Pump, so that their length is fixed and each
        // one is counted.
        platform::Engine::RunFrame(0.5f);
        ++frames;
    }
    // 60 frames at 0.1 s each make the 6 seconds. Were the full 0.5 s counted, the wait would end
    // after 12 frames, so one slow frame can't use up the platform's time.
    EXPECT_EQ(frames, 60) << "frames of 0.5 s count 0.1 s each";
    // Giving up is the session's decision alone: the platform side still waits for its answer,
    // which is why a late one can arrive further down.
    EXPECT_EQ(GooglePlay::CurrentState(), GooglePlay::State::Authenticating);
    EXPECT_EQ(session->LastSocialId(), "");
    SignedIn(session, SessionType::UniqueId);
    // A late answer changes nothing for the session that gave up.
    PlatformAccounts::AnswerHeldSignIns();
    EXPECT_EQ(session->AuthType(), SessionType::UniqueId);
}

// The first session signs in by custom id and links the Google id to its account. The second one
// shares nothing with the first but the Google player, so reaching the same user id proves that
// the link was used.
TEST_F(PlatformSessionTest, AGooglePlayerIsAssociatedOnceAndThenSignsInOnAnyDevice) {
    StartServer();
    PlatformAccounts::SetService(PlatformAccountService::GooglePlay);
    PlatformAccounts::SetSignedInPlayer("gp-player", "google-token-1");
    m_tokens.push_back("google-token-1");
    std::string userId;
    {
        // The Google id has no account yet: the custom id signs in, and the
        // account takes the Google id.
        NakamaSessionManager* first = SignedIn(CreateSession(), SessionType::UniqueId);
        // Copied out of the block because the first session is gone after the engine reset, while
        // the id is compared with the second session's.
        userId = first->CurrentSession()->UserId();
        EXPECT_EQ(first->LastSocialId(), "gp-player");
        EXPECT_TRUE(m_log.Contains("<color=green>Authenticating with Google Play...</color>"));
        // The association finishes after the session is already Ready, so it needs a wait of its
        // own.
        ASSERT_TRUE(Pump([&] { return first->Account().m_hasGooglePlay; }));
        EXPECT_TRUE(m_log.Contains("<color=green>Google Play: Associated</color>"));
    }
    platform::Engine::Reset();
    // Another device (its own preferences and identifier), the same player.
    PlayerPrefs::ResetForTests();
    // Static state outlives the engine reset; clearing it makes the second session ask the
    // platform again, as on a new device.
    GooglePlay::ResetStaticValues();
    // With a different identifier the custom id can't lead to the first account, which leaves the
    // Google id as the only way there.
    DeviceInfo::SetDeviceUniqueIdentifier("another-device");
    m_log.Clear();
    NakamaSessionManager* second = SignedIn(CreateSession(), SessionType::Social);
    EXPECT_EQ(second->CurrentSession()->UserId(), userId);
    EXPECT_TRUE(m_log.Contains("<color=green>Authenticated with Google Play</color>"));
    EXPECT_FALSE(m_log.Contains("Associating with Google Play")) << "the account has the id";
    EXPECT_FALSE(m_log.Contains("Can't login"));
    // A social sign-in stores its token in the preferences too, just cleared above, so this value
    // comes from the second session.
    EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::TOKEN_KEY),
              second->CurrentSession()->AuthToken());

    // Unlinking removes the Google id; the account keeps its custom id.
    second->UnlinkSocial();
    ASSERT_TRUE(Pump([&] { return !second->Account().m_hasGooglePlay; }));
    EXPECT_TRUE(m_log.Contains("<color=green>Google Play: Unlinked</color>"));
}

// The player has no token here, so each sign-in ends with the custom id. The check therefore has
// to go by the remembered platform id, not by the kind of sign-in.
TEST_F(PlatformSessionTest, ASocialCheckReconnectsOnlyWhenThePlatformPlayerChanged) {
    StartServer();
    PlatformAccounts::SetService(PlatformAccountService::GooglePlay);
    PlatformAccounts::SetSignedInPlayer("gp-one");
    NakamaSessionManager* session = SignedIn(CreateSession(), SessionType::UniqueId);
    EXPECT_EQ(session->LastSocialId(), "gp-one");
    int disconnects = 0;
    session->OnDisconnected.Subscribe(this, [&] { ++disconnects; });
    const struct {
        const char* player;
        bool reconnects;
    } cases[] = {{"gp-one", false}, {"gp-two", true}};
    // The order matters: "gp-one" is still the remembered player in both cases, so the first check
    // finds no change and the second compares "gp-two" with "gp-one".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        m_log.Clear();
        disconnects = 0;
        PlatformAccounts::SetSignedInPlayer(c.player);
        const platform::Coroutine check = session->StartCoroutine(session->CheckSocialCoroutine());
        // The check is a coroutine that waits on the platform, so its log lines and any reconnect
        // are judged only after it has ended.
        ASSERT_TRUE(Pump([&] { return !session->IsCoroutineRunning(check); }));
        EXPECT_TRUE(m_log.Contains("<color=white>Checking social credentials...</color>"));
        EXPECT_EQ(
            m_log.Contains("Social credentials have changed! gp-two != gp-one Reconnecting..."),
            c.reconnects);
        SignedIn(session, SessionType::UniqueId);
        EXPECT_EQ(disconnects, c.reconnects ? 1 : 0);
    }
    EXPECT_EQ(session->LastSocialId(), "gp-two");
    // The handler captures a local counter by reference, so it must be removed before that counter
    // goes out of scope.
    session->OnDisconnected.Unsubscribe(this);
}

// The cases fail at different stages: no player on the platform, a player without a token, and an
// id or token that the server ties to no account. All must end in a Ready session signed in by
// custom id.
TEST_F(PlatformSessionTest, EveryFailedPlatformSignInFallsBackToTheCustomId) {
    StartServer();
    struct Case {
        const char* name;
        PlatformAccountService service;
        const char* player;  // "" : nobody signed in
        const char* googleToken;
        const char* expectedLog;
    };
    const Case cases[] = {
        {"google without a player", PlatformAccountService::GooglePlay, "", "",
         "<color=white>Google Play: Failed</color>"},
        {"google without a token", PlatformAccountService::GooglePlay, "gp-1", "",
         "<color=green>Google Play: Success</color>"},
        {"google id of no account", PlatformAccountService::GooglePlay, "gp-2", "unknown-google",
         "User account not found."},
        {"game center without a player", PlatformAccountService::GameCenter, "", "",
         "<color=white>Game Center: Failed</color>"},
        {"game center id of no account", PlatformAccountService::GameCenter, "G:1", "",
         "<color=green>Authenticating with Game Center...</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new engine and platform state, or the previous case's session and
        // signed-in player would carry over.
        platform::Engine::Reset();
        ResetPlatform();
        m_log.Clear();
        PlatformAccounts::SetService(c.service);
        PlatformAccounts::SetSignedInPlayer(c.player, c.googleToken, Identity(c.player));
        NakamaSessionManager* session = SignedIn(CreateSession(), SessionType::UniqueId);
        EXPECT_TRUE(m_log.Contains(c.expectedLog));
        // The platform's player id is remembered even when the server refuses it; it is empty only
        // where nobody was signed in.
        EXPECT_EQ(session->LastSocialId(), c.player);
        // The fallback belongs to the same attempt and isn't counted as a retry.
        EXPECT_EQ(session->ConnectionAttempt(), 0);
    }
}

// The same refusal as "google id of no account" above, but with a disconnect while the request is
// under way. The fallback that is right there would here sign in a player who has left.
TEST_F(PlatformSessionTest, APlatformRefusalAfterADisconnectEndsTheSignInWithoutTheCustomId) {
    StartServer();
    PlatformAccounts::SetService(PlatformAccountService::GooglePlay);
    PlatformAccounts::SetSignedInPlayer("gp-1", "unknown-google");
    NakamaSessionManager* session = CreateSession(false);
    session->Authenticate(true);
    // The Google sign-in is on its way to the server when the player leaves.
    ASSERT_TRUE(Pump([&] { return m_log.Contains("Authenticating with Google Play..."); }));
    session->Disconnect();
    // This line is logged once the server's answer has come back, so from here on a fallback would
    // have had its chance to start.
    ASSERT_TRUE(Pump([&] { return m_log.Contains("Disconnect called during authentication"); }));
    EXPECT_TRUE(m_log.Contains("User account not found."));
    // Matches a custom-id sign-in whether it succeeds or fails, so the wait below catches an
    // attempt of either outcome.
    const auto customIdSignIn = [&] {
        return m_log.Contains("Authenticated with Username") || m_log.Contains("Can't login");
    };
    EXPECT_FALSE(Pump(customIdSignIn, 0.5)) << "no custom-id sign-in follows";
    EXPECT_EQ(session->State(), SessionState::Disconnected);
    EXPECT_EQ(session->CurrentSession(), nullptr);
}

TEST_F(PlatformSessionTest, AGameCenterIdOfAnotherPlayerReconnectsOnceThenIsAccepted) {
    StartServer();
    PlatformAccounts::SetService(PlatformAccountService::GameCenter);
    PlatformAccounts::SetSignedInPlayer("G:Player-One", "", Identity("G:Player-One"));
    NakamaSessionManager* session = SignedIn(CreateSession(), SessionType::UniqueId);
    ASSERT_TRUE(Pump([&] { return session->Account().m_hasGameCenter; }));
    EXPECT_TRUE(m_log.Contains("<color=green>Game Center: Associated</color>"));
    m_log.Clear();

    struct Case {
        const char* player;
        bool conflict;
    };
    // The server finds accounts by the exact id, so each of these signs in
    // with the device's custom id to the account that has "G:Player-One".
    const Case cases[] = {{"g:player-one", false}, {"G:Player-Two", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        m_log.Clear();
        PlatformAccounts::SetSignedInPlayer(c.player, "", Identity(c.player));
        // Drops the earlier Game Center sign-in, so that the reconnect picks up the player set
        // just above.
        GameCenter::Reset();
        session->Reconnect();
        SignedIn(session, SessionType::UniqueId);
        EXPECT_EQ(m_log.Contains("Account mismatch detected! Reconnecting..."), c.conflict);
        EXPECT_EQ(m_log.Contains("Account mismatch persists"), c.conflict);
        EXPECT_EQ(m_log.Contains("Associated Id mismatch detected! LocalId: g:player-two != "
                                 "AssociatedId: g:player-one"),
                  c.conflict);
    }

    // Unlinking with the other player's id is refused and only logged.
    session->UnlinkSocial();
    ASSERT_TRUE(Pump([&] { return m_log.Contains("Unlink Failed"); }));
    // A refused unlink leaves the account as it was, still tied to "G:Player-One".
    EXPECT_TRUE(session->Account().m_hasGameCenter);
    m_tokens.push_back(session->CurrentSession()->AuthToken());
}

// Makes two accounts by changing the unique id between sign-ins, links the second to the first
// through its metadata, then follows the link and removes it.
TEST_F(NakamaSessionManagerTest, ALinkedAccountIsSignedIntoUntilTheLinkIsRemoved) {
    StartServer();
    NakamaSessionManager* session = CreateSession(false);
    // The other player's account, then this device's, linked to it.
    NakamaSessionManager::SetUniqueId("friend-device_tarvelId");
    session->Authenticate(true);
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    const std::string friendId = session->CurrentSession()->UserId();
    NakamaSessionManager::SetUniqueId("own-device_tarvelId");
    session->Reconnect();
    // Ready alone isn't enough: the state may still be that of the friend's session, so the wait
    // also asks for a different user.
    ASSERT_TRUE(Pump([&] {
        return session->State() == SessionState::Ready &&
               session->CurrentSession()->UserId() != friendId;
    }));
    const std::string ownId = session->CurrentSession()->UserId();
    SetMetadata(ownId, R"({"link":"friend-device_tarvelId"})");
    // The friend's account links back: a sign-in follows one link only.
    SetMetadata(friendId, R"({"link":"own-device_tarvelId"})");

    // The metadata was changed on the server behind the session's back; signing in again is what
    // makes the session see the link.
    session->Reconnect();
    ASSERT_TRUE(
        Pump([&] { return session->IsLinked() && session->State() == SessionState::Ready; }));
    EXPECT_EQ(session->CurrentSession()->UserId(), friendId);
    EXPECT_TRUE(m_log.Contains("This account is linked to a different Id. Reconnecting..."));
    EXPECT_TRUE(m_log.Contains("<color=green>Connected to linked account</color>"));
    m_tokens.push_back(session->CurrentSession()->AuthToken());

    // Removing the link: the device's own account is loaded, its link goes.
    m_log.Clear();
    session->UnlinkAccount();
    // The flag is set by UnlinkAccount and cleared once the link has been removed, so waiting for
    // both conditions covers the whole removal.
    ASSERT_TRUE(Pump([&] {
        return session->State() == SessionState::Ready && !session->RemoveLinkOnAuthenticate();
    }));
    EXPECT_TRUE(m_log.Contains("<color=white>Removing account link...</color>"));
    EXPECT_EQ(session->CurrentSession()->UserId(), ownId);
    EXPECT_FALSE(session->IsLinked());
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    session->Reconnect();
    ASSERT_TRUE(Pump([&] {
        return session->State() == SessionState::Ready && m_log.Contains("Authenticated with");
    }));
    EXPECT_EQ(session->CurrentSession()->UserId(), ownId) << "the server removed the link";
    m_tokens.push_back(session->CurrentSession()->AuthToken());

    // Without a link, the removal waits for an account that has one.
    session->UnlinkAccount();
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    // The request stays pending: no link was found on this account, so nothing has cleared the
    // flag.
    EXPECT_TRUE(session->RemoveLinkOnAuthenticate());
    m_tokens.push_back(session->CurrentSession()->AuthToken());
}

}  // namespace
