#include "platform/gameserver/PlatformAccounts.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

struct AccountsState {
    PlatformAccountService service = PlatformAccountService::None;
    // What the service would sign in; empty: nobody.
    std::string scriptedUserId;
    std::string scriptedGoogleToken;
    GameCenterIdentity scriptedGameCenter;
    bool hold = false;
    std::vector<PlatformAccounts::SignInDone> held;
    // After the last answer.
    bool authenticated = false;
    std::string userId;
    std::string googleToken;
    GameCenterIdentity gameCenter;
};

AccountsState& State() {
    static AccountsState state;
    return state;
}

// The scripted outcome becomes the local player's state.
bool Answer() {
    AccountsState& s = State();
    s.authenticated = s.service != PlatformAccountService::None && !s.scriptedUserId.empty();
    s.userId = s.authenticated ? s.scriptedUserId : std::string();
    s.googleToken = s.authenticated && s.service == PlatformAccountService::GooglePlay
                        ? s.scriptedGoogleToken
                        : std::string();
    s.gameCenter = s.authenticated && s.service == PlatformAccountService::GameCenter
                       ? s.scriptedGameCenter
                       : GameCenterIdentity{};
    return s.authenticated;
}

}  // namespace

PlatformAccountService PlatformAccounts::Service() {
    return State().service;
}

void PlatformAccounts::Authenticate(SignInDone done) {
    AccountsState& s = State();
    if (s.hold && s.service != PlatformAccountService::None) {
        s.held.push_back(std::move(done));
        return;
    }
    const bool success = Answer();
    if (done)
        done(success);
}

bool PlatformAccounts::LocalUserAuthenticated() {
    return State().authenticated;
}

const std::string& PlatformAccounts::LocalUserId() {
    return State().userId;
}

const std::string& PlatformAccounts::GoogleServerToken() {
    return State().googleToken;
}

const GameCenterIdentity& PlatformAccounts::GameCenterSignature() {
    return State().gameCenter;
}

void PlatformAccounts::SetService(PlatformAccountService service) {
    State().service = service;
}

void PlatformAccounts::SetSignedInPlayer(std::string userId, std::string googleServerToken,
                                         GameCenterIdentity gameCenter) {
    AccountsState& s = State();
    s.scriptedUserId = std::move(userId);
    s.scriptedGoogleToken = std::move(googleServerToken);
    s.scriptedGameCenter = std::move(gameCenter);
}

void PlatformAccounts::SetHoldAnswers(bool hold) {
    State().hold = hold;
}

void PlatformAccounts::AnswerHeldSignIns() {
    // An answer may start another sign-in, which waits for the next call.
    std::vector<SignInDone> held = std::move(State().held);
    State().held.clear();
    for (SignInDone& done : held) {
        const bool success = Answer();
        if (done)
            done(success);
    }
}

void PlatformAccounts::Reset() {
    State() = AccountsState{};
}

}  // namespace platform
