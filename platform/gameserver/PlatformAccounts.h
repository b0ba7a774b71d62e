// The device's platform player account (Google Play Games on Android, Game
// Center on iOS), whose identity the game server accepts for sign-in. This
// headless build has neither service: by default none is present, nobody is
// signed in and every sign-in is refused at once. Tests and the runner script
// what a device would report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class PlatformAccountService { None, GooglePlay, GameCenter };

// Game Center's identity-verification signature of the signed-in player.
struct GameCenterIdentity {
    std::string publicKeyUrl;
    uint64_t timestamp = 0;
    std::string signature;
    std::string salt;
    std::string playerId;
    std::string alias;
    std::string bundleId;
};

class PlatformAccounts {
public:
    PlatformAccounts() = delete;

    using SignInDone = std::function<void(bool success)>;

    // The account service this device offers; None unless scripted.
    static PlatformAccountService Service();
    // Asks the service to sign the local player in. Answers at once with the
    // scripted outcome, or, while answers are held, when AnswerHeldSignIns
    // runs. Without a service it answers false at once.
    static void Authenticate(SignInDone done);
    // The local player as the service knows it after its last answer.
    static bool LocalUserAuthenticated();
    static const std::string& LocalUserId();
    // The Google server token of the signed-in player; empty when the
    // service issued none.
    static const std::string& GoogleServerToken();
    // The Game Center signature of the signed-in player; empty fields when
    // none was made.
    static const GameCenterIdentity& GameCenterSignature();

    // Scripting. A device whose service signs the player in with these
    // values; an empty user id refuses every sign-in.
    static void SetService(PlatformAccountService service);
    static void SetSignedInPlayer(std::string userId, std::string googleServerToken = {},
                                  GameCenterIdentity gameCenter = {});
    // While held, sign-ins wait for AnswerHeldSignIns, which answers them
    // all with the scripted outcome.
    static void SetHoldAnswers(bool hold);
    static void AnswerHeldSignIns();
    // Back to no service and nobody signed in.
    static void Reset();
};

}  // namespace platform
