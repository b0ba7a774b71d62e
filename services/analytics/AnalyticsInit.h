// The analytics start-up of the first scene: initialises the analytics
// service with the game's tracker, then decides the game controller's
// developer mode from the tester list of the remote configuration: 2 when
// this device's advertising id is listed, 1 when it is not.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/RemoteConfig.h"

namespace game {

// One device of the tester list.
struct IDFAEntry {
    std::string OWNER;  // who owns the device; carried, never read
    std::string IDFA;
};

// The tester list as parsed: the list text wrapped as the member "data".
struct IDFAWrapper {
    std::vector<IDFAEntry> data;

    // Parses `{"data":` + `idfaJson` + `}`; false, with the reason in
    // `error`, unless that is an object whose "data" is an array of
    // objects. A member that is missing or not a string reads as "".
    static bool Parse(const std::string& idfaJson, IDFAWrapper& wrapper, std::string& error);
    // An entry's IDFA equals `idfa` exactly (ordinal, case-sensitive).
    bool Contains(const std::string& idfa) const;
};

class AdvertisingIdHelper : public platform::Component {
public:
    // The device's advertising id; "" when it cannot be read, logged as
    // "Cant get advertising id " and the reason.
    static std::string GetAndroidAdvertiserId();
};

class AnalyticsInit : public platform::Component {
public:
    // The remote-configuration key of the tester list.
    static constexpr const char* IDFAs = "MerkaIDFAs";
    // Seconds of game time the comparison waits for the list and the id.
    static constexpr float IDFA_WAIT_LIMIT = 60.0f;

    // Initialises the analytics service unless an earlier instance did.
    void Awake() override;
    // The start-up sequence: the device's system, its advertising id, the
    // wait for the client's readiness, then fetch, activation and comparison.
    void Start() override;

    // The analytics service with the game's tracker, once for all instances.
    static void Init();
    static bool IsInit() { return s_init; }

    const std::string& MyIDFA() const { return m_myIDFA; }
    const std::string& IdfaJson() const { return m_idfaJson; }
    bool FirebaseInit() const { return m_firebaseInit.load(); }

    // An instance is comparing the advertising id with the tester list; the
    // comparison decides within IDFA_WAIT_LIMIT of game time.
    static bool IsComparing() { return s_comparing > 0; }

    // Forgets the service's initialisation, so each run (and test) starts
    // afresh; Engine::Reset runs it.
    static void ResetForTests() {
        s_init = false;
        s_comparing = 0;
    }

private:
    platform::Routine WaitForFirebaseAndGetRemoteConfig();
    void CheckFirebaseRemoteConfigValues();
    void FetchComplete(const platform::ServiceTask& fetchTask);
    platform::Routine CheckIfIDFAIsInRemoteConfig();

    // The client's default application object once it is ready; not owned.
    const platform::AnalyticsApp* m_app = nullptr;
    std::string m_myIDFA;
    std::string m_idfaJson;
    // Set once, by the readiness answer, which a device delivers on a
    // worker thread.
    std::atomic<bool> m_firebaseInit{false};

    static inline bool s_init = false;
    static inline int s_comparing = 0;
};

}  // namespace game
