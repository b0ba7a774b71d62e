/*
 * Reads the spread tuning that controllers share from JSON: how fast spread grows and decays, how
 * it is segmented, and optional curves for vertical spread and distance. A spread asset names its
 * vertical asset by key and loads it while being read itself.
 */
#include "player/SpreadSO.h"

#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(VerticalSpreadSO);
REGISTER_ASSET(SpreadSO);

void VerticalSpreadSO::Deserialize(platform::JsonReader& reader) {
    platform::ReadAnimationCurve(reader, "m_verticalSpreadModifer", m_verticalSpreadModifer);
}

// The default line runs from 0 to 0, so it gives zero at every distance until a file supplies
// another curve.
SpreadSO::SpreadSO()
    : m_spreadByDistance(platform::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 0.0f)) {}

void SpreadSO::Deserialize(platform::JsonReader& reader) {
    platform::ReadAnimationCurve(reader, "m_spreadCurve", m_spreadCurve);
    reader.Optional("m_delayToDecreaseSpread", m_delayToDecreaseSpread);
    reader.Optional("m_ratioPerSecondToDecreaseSpread", m_ratioPerSecondToDecreaseSpread);
    reader.Optional("m_multipleProjectilesPerShot", m_multipleProjectilesPerShot);
    reader.Optional("m_angleSegments", m_angleSegments);
    reader.Optional("m_howCloseToMidSegment", m_howCloseToMidSegment);
    std::string vertical;
    // A missing or empty key is no error and leaves the pointer as it was; a key that fails to
    // load is reported by name.
    if (reader.Optional("m_verticalSpread", vertical) && !vertical.empty()) {
        m_verticalSpread =
            platform::AssetDatabase::Load<VerticalSpreadSO>(vertical, &reader.Errors());
        if (m_verticalSpread == nullptr)
            reader.Error("m_verticalSpread", "'" + vertical + "' couldn't be loaded");
    }
    platform::ReadAnimationCurve(reader, "m_spreadByDistance", m_spreadByDistance);
}

}  // namespace game
