// The game's one clock for whatever runs on while the app is closed: timed
// tasks, background boosters, shop offers. Everything asks GetServerTime
// instead of the device clock, so one place decides what "now" is.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"

namespace game {

class TimeManager : public platform::Component {
public:
    // Stored-preferences key of the offset between server and device time.
    static constexpr const char* OFFSET_KEY = "TIME_OFFSET_SERVER";
    // The date format of its log lines.
    static constexpr const char* TIME_FORMAT = "dd/MM/yyyy HH:mm:ss";

    TimeManager();

    // The registered manager, or null before one exists.
    static TimeManager* Instance();

    // UTC. Initialised: the server time taken at initialisation, advanced by
    // the device's elapsed time. Otherwise the device's UTC time, so callers
    // never see a missing time.
    platform::DateTime GetServerTime() const;
    platform::DateTime GetUTCNow() const;
    // The registered manager's server time; the device's UTC time without a
    // manager.
    static platform::DateTime ServerNow();

    // A non-zero `serverClock` is an online start from that server time and
    // stores the offset; the zero date starts offline from the stored offset.
    void Initialize(const platform::DateTime& serverClock);

    bool IsInitialized() const { return m_isInitialized; }
    void SetIsInitialized(bool initialized) { m_isInitialized = initialized; }

    void Awake() override;
    void OnDestroy() override;

private:
    float devOffsetInSeconds = 0.0f;  // a development setting nothing reads
    platform::DateTime initialUnbiasedDeviceTime;
    platform::DateTime initialServerTime;
    bool isDevelopment = false;
    bool m_isInitialized = false;

    static inline platform::Ref<TimeManager> instance;
};

}  // namespace game
