/*
 * Runs the device's platform sign-in for Game Center and for Google Play and keeps each result in
 * a record that lasts for the process. Authenticate() clears the record, fails at once if the
 * device uses another account service, and otherwise waits for an answer that fills the record and
 * sets its final state. Each start has its own attempt number, so a late answer to an earlier one
 * is dropped. The getters read the records directly, so check for Success before using the values.
 * A new run resets both.
 */
#include "online/PlatformSignIn.h"

#include "platform/core/RunState.h"
#include "platform/gameserver/PlatformAccounts.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"

namespace game {

namespace {

using platform::PlatformAccounts;
using platform::PlatformAccountService;

struct GameCenterSignInRecord {
    GameCenter::State state = GameCenter::State::None;
    std::string bundleId;
    std::string playerId;
    std::string publicKeyUrl;
    std::string salt;
    std::string signature;
    uint64_t timeStamp = 0;
    std::string timeString;
    // Counts sign-ins, so the answer of one that was reset is not taken.
    uint64_t attempt = 0;
};

struct GooglePlayRecord {
    GooglePlay::State state = GooglePlay::State::None;
    std::string token;
    std::string playerId;
    bool isSetup = false;
    uint64_t attempt = 0;
};

// Built on first use, so the record is ready whatever order the program's static objects are set
// up in.
GameCenterSignInRecord& GameCenterSignIn() {
    static GameCenterSignInRecord record;
    return record;
}

GooglePlayRecord& GooglePlayState() {
    static GooglePlayRecord record;
    return record;
}

}  // namespace

// A new run signs in to the platform services afresh.
REGISTER_RUN_STATE_RESET([] {
    GameCenter::Reset();
    GooglePlay::ResetStaticValues();
});
GameCenter::State GameCenter::CurrentState() {
    return GameCenterSignIn().state;
}
const std::string& GameCenter::BundleId() {
    return GameCenterSignIn().bundleId;
}
const std::string& GameCenter::PlayerId() {
    return GameCenterSignIn().playerId;
}
const std::string& GameCenter::PublicKeyURL() {
    return GameCenterSignIn().publicKeyUrl;
}
const std::string& GameCenter::Salt() {
    return GameCenterSignIn().salt;
}
const std::string& GameCenter::Signature() {
    return GameCenterSignIn().signature;
}
uint64_t GameCenter::TimeStamp() {
    return GameCenterSignIn().timeStamp;
}
const std::string& GameCenter::TimeString() {
    return GameCenterSignIn().timeString;
}

// The whole record is replaced, but the attempt count goes on. Were it to restart at 0, attempt 1
// could be reset, the next sign-in would be number 1 again, and the late answer to the first would
// pass for its own.
void GameCenter::Reset() {
    const uint64_t attempt = GameCenterSignIn().attempt + 1;
    GameCenterSignIn() = GameCenterSignInRecord{};
    GameCenterSignIn().attempt = attempt;
}

// Without force just a finished success is kept. A failed sign-in is tried again, and one still
// running is given up for the new one.
void GameCenter::Authenticate(bool force) {
    if (!force && CurrentState() == State::Success)
        return;
    Reset();
    if (PlatformAccounts::Service() != PlatformAccountService::GameCenter) {
        GameCenterSignIn().state = State::Failed;
        return;
    }
    // Set before the call below, because an answer is taken only in this state, even one that
    // arrives during the call.
    GameCenterSignIn().state = State::Authenticating;
    const uint64_t attempt = GameCenterSignIn().attempt;
    PlatformAccounts::Authenticate([attempt](bool success) {
        GameCenterSignInRecord& record = GameCenterSignIn();
        if (record.attempt != attempt || record.state != State::Authenticating)
            return;
        const platform::GameCenterIdentity& identity = PlatformAccounts::GameCenterSignature();
        // A player without a signature cannot sign in to the server.
        if (!success || identity.playerId.empty()) {
            record.state = State::Failed;
            return;
        }
        record.bundleId = identity.bundleId;
        record.playerId = identity.playerId;
        record.publicKeyUrl = identity.publicKeyUrl;
        record.salt = identity.salt;
        record.signature = identity.signature;
        record.timeStamp = identity.timestamp;
        record.timeString = std::to_string(identity.timestamp);
        // Set last, once every value that Success stands for is filled in.
        record.state = State::Success;
    });
}

GooglePlay::State GooglePlay::CurrentState() {
    return GooglePlayState().state;
}
const std::string& GooglePlay::Token() {
    return GooglePlayState().token;
}
const std::string& GooglePlay::PlayerId() {
    return GooglePlayState().playerId;
}
bool GooglePlay::IsSetup() {
    return GooglePlayState().isSetup;
}

// Raising the attempt drops any answer still on its way. isSetup is left alone;
// ResetStaticValues() clears that too.
void GooglePlay::Reset() {
    GooglePlayRecord& record = GooglePlayState();
    ++record.attempt;
    record.state = State::None;
    record.token.clear();
    record.playerId.clear();
}

void GooglePlay::ResetStaticValues() {
    Reset();
    GooglePlayState().isSetup = false;
}

// There is no force here: each call starts over, even when already signed in. In a debug build the
// error is just a report and the sign-in goes on.
void GooglePlay::Authenticate() {
    Reset();
    if (platform::Application::isDebugBuild())
        platform::Debug::LogError(
            "[ERROR] Google Play Game Services currently does not work in Development Builds");
    GooglePlayRecord& record = GooglePlayState();
    if (PlatformAccounts::Service() != PlatformAccountService::GooglePlay) {
        record.state = State::Failed;
        return;
    }
    record.state = State::Authenticating;
    // Marks that the service was asked, so it stays true even if the sign-in then fails.
    record.isSetup = true;
    const uint64_t attempt = record.attempt;
    PlatformAccounts::Authenticate([attempt](bool success) {
        GooglePlayRecord& current = GooglePlayState();
        if (current.attempt != attempt || current.state != State::Authenticating)
            return;
        if (!success) {
            current.state = State::Failed;
            return;
        }
        // Success rests on the service's answer alone; unlike for Game Center, empty values do not
        // turn it into a failure.
        current.playerId = PlatformAccounts::LocalUserId();
        current.token = PlatformAccounts::GoogleServerToken();
        current.state = State::Success;
    });
}

}  // namespace game
