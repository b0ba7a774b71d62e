/*
 * Recovers one survivor as the director on the same object reaches its markers: a marker refills
 * the needs whose records carry its name, then may restore health. Markers are heard only between
 * OnEnable and OnDisable. SetSleeper has to run before the markers that should take effect,
 * because one reached without a sleeper is dropped, not kept for later.
 */
#include "needs/SleepRecovery.h"

#include <algorithm>
#include <cmath>

#include "combat/BasicDamageTarget.h"
#include "needs/VitalStatesController.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(SleepRecovery);

bool SleepRecovery::NeedRefill::Deserialize(platform::JsonReader& reader) {
    reader.Required("m_marker", marker);
    reader.RequiredEnum("m_vitalStateType", vitalStateType, kVitalStateTypesNames);
    // Finiteness is tested first because NaN compares false against both bounds and would
    // otherwise pass.
    if (reader.Optional("m_progress", progress) &&
        (!std::isfinite(progress) || progress < 0.0f || progress > 1.0f)) {
        reader.Error("m_progress", "must lie in [0, 1]");
        // The record stays usable after the error: 1.7 becomes 1, -0.2 becomes 0, and NaN or
        // either infinity becomes 1.
        progress = std::clamp(std::isfinite(progress) ? progress : 1.0f, 0.0f, 1.0f);
    }
    return reader.Finish();
}

void SleepRecovery::SetSleeper(Survivor* sleeper) {
    m_sleeper = sleeper;
}

void SleepRecovery::OnEnable() {
    if (auto* director = GetComponent<platform::PlayableDirector>()) {
        m_markerConnection = director->markerReached().Connect(
            [this](platform::PlayableDirector& source, const platform::TrackAsset& track,
                   const platform::TimelineMarker& marker) {
                OnMarkerReached(source, track, marker);
            });
    }
}

void SleepRecovery::OnDisable() {
    m_markerConnection.Disconnect();
}

void SleepRecovery::OnMarkerReached(platform::PlayableDirector& /*director*/,
                                    const platform::TrackAsset& /*track*/,
                                    const platform::TimelineMarker& marker) {
    Survivor* sleeper = m_sleeper.Get();
    if (sleeper == nullptr)
        return;
    if (auto* vitals = sleeper->GetComponent<VitalStatesController>()) {
        // The loop doesn't stop at a match, so records sharing a marker can refill several needs
        // at once.
        for (const NeedRefill& refill : m_needRefills) {
            if (refill.marker == marker.name)
                vitals->RefillValueToVitalState(refill.vitalStateType, refill.progress);
        }
    }
    // Without the empty test, an unset name would match a marker that has no name.
    if (!m_recoverHealthMarker.empty() && marker.name == m_recoverHealthMarker) {
        // A dead survivor is not raised by a night's sleep.
        auto* target = sleeper->GetComponent<BasicDamageTarget>();
        if (target != nullptr && !target->IsDead())
            target->RefillHealth();
    }
}

void SleepRecovery::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_needRefills", m_needRefills, false);
    reader.Optional("m_recoverHealthMarker", m_recoverHealthMarker);
}

}  // namespace game
