// The platform identities the sign-in reads: the Game Center and the Google
// Play records, filled from the device's platform account service. Both live
// for the app run; a record that is not signed in leaves the session on its
// custom id.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class GameCenter {
public:
    enum class State : int { None = 0, Authenticating = 1, Success = 2, Failed = 3 };

    GameCenter() = delete;

    static State CurrentState();
    static const std::string& BundleId();
    static const std::string& PlayerId();
    static const std::string& PublicKeyURL();
    static const std::string& Salt();
    static const std::string& Signature();
    static uint64_t TimeStamp();
    // The time stamp as text, as the server takes it.
    static const std::string& TimeString();

    // State None, every other field empty or 0.
    static void Reset();
    // Starts the sign-in with the platform's identity verification; it ends
    // in Success with the signature's values, or Failed (at once on a device
    // without Game Center). Without force a signed-in record is kept.
    static void Authenticate(bool force);
};

class GooglePlay {
public:
    enum class State : int { None = 0, Authenticating = 1, Success = 2, Failed = 3 };

    GooglePlay() = delete;

    static State CurrentState();
    // The server authentication token; empty when the service issued none.
    static const std::string& Token();
    // The platform's local player id.
    static const std::string& PlayerId();
    static bool IsSetup();

    // State None, token and player id cleared.
    static void Reset();
    // Reset, and the service counts as not set up.
    static void ResetStaticValues();
    // Starts the sign-in; it ends in Success with the local player's id and
    // token, or Failed (at once on a device without Google Play).
    static void Authenticate();
};

}  // namespace game
