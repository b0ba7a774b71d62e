// What the sleep cinematic does to the sleeper: at the cinematic's markers
// the sleeping survivor's needs are refilled and its health restored. It
// sits on the cinematic's object beside its director; the bed step names
// the sleeper before the cinematic plays.
#pragma once

#include <string>
#include <vector>

#include "needs/NeedsTypes.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class JsonReader;
class PlayableDirector;
class TrackAsset;
struct TimelineMarker;
}  // namespace platform

namespace game {

class Survivor;

class SleepRecovery : public platform::Component {
public:
    // One need the sleep refills, at one marker.
    struct NeedRefill {
        std::string marker;
        VitalStateTypes vitalStateType = VitalStateTypes::None;
        // Share of the need's maximum it is set to, in [0, 1].
        float progress = 1.0f;
        bool Deserialize(platform::JsonReader& reader);
    };

    // Who the next markers recover; null recovers nobody. Kept as a weak
    // handle: a sleeper gone mid-cinematic is simply not recovered.
    void SetSleeper(Survivor* sleeper);
    Survivor* Sleeper() const { return m_sleeper.Get(); }

    const std::vector<NeedRefill>& NeedRefills() const { return m_needRefills; }
    const std::string& RecoverHealthMarker() const { return m_recoverHealthMarker; }

    // Listens to the director's markers only while enabled, so an inactive
    // cinematic recovers nobody.
    void OnEnable() override;
    void OnDisable() override;

    // "m_needRefills" (records of "m_marker", "m_vitalStateType" and
    // "m_progress") and "m_recoverHealthMarker" (empty: health is left as it
    // is); both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void OnMarkerReached(platform::PlayableDirector& director, const platform::TrackAsset& track,
                         const platform::TimelineMarker& marker);

    std::vector<NeedRefill> m_needRefills;
    std::string m_recoverHealthMarker;
    platform::Ref<Survivor> m_sleeper;
    platform::ScopedConnection m_markerConnection;
};

}  // namespace game
