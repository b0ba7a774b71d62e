// The spread settings a ranged weapon's SpreadController reads: how the
// spread grows into degrees, how long it holds and how fast it decays, how
// the angle is cut into segments, and the vertical spread's own curve.
#pragma once

#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"

namespace game {

// Maps the horizontal spread (degrees) to the vertical spread (degrees).
class VerticalSpreadSO : public platform::ScriptableObject {
public:
    // "m_verticalSpreadModifer".
    void Deserialize(platform::JsonReader& reader) override;

    float GetRemappedVerticalSpread(float currentSpread) const {
        return m_verticalSpreadModifer.Evaluate(currentSpread);
    }

    platform::AnimationCurve m_verticalSpreadModifer;
};

class SpreadSO : public platform::ScriptableObject {
public:
    SpreadSO();

    // Fields under their own names; "m_verticalSpread" by its definition key.
    void Deserialize(platform::JsonReader& reader) override;

    const platform::AnimationCurve& SpreadCurve() const { return m_spreadCurve; }
    float DelayToDecreaseSpread() const { return m_delayToDecreaseSpread; }
    float RatioPerSecondToDecreaseSpread() const { return m_ratioPerSecondToDecreaseSpread; }
    bool MultipleProjectilesPerShot() const { return m_multipleProjectilesPerShot; }
    int AngleSegments() const { return m_angleSegments; }
    float HowCloseToMidSegment() const { return m_howCloseToMidSegment; }
    const platform::AnimationCurve& SpreadByDistance() const { return m_spreadByDistance; }

    // The segment count the last initialised controller uses. Only a record:
    // the asset is shared by every weapon using it, so each controller keeps
    // and divides by its own count.
    int NumberOfSegmentsInUse() const { return m_numberOfSegmentsInUse; }
    void SetNumberOfSegmentsInUse(int count) const { m_numberOfSegmentsInUse = count; }

    // The vertical curve at the given horizontal spread; 0 (no vertical
    // spread) without a vertical asset.
    float GetVerticalSpreadModifier(float spread) const {
        return m_verticalSpread != nullptr ? m_verticalSpread->GetRemappedVerticalSpread(spread)
                                           : 0.0f;
    }

    // Normalised spread -> fraction of the weapon's maximum spread.
    platform::AnimationCurve m_spreadCurve;
    // Seconds of scaled time the spread holds after a burst.
    float m_delayToDecreaseSpread = 0.0f;
    // Normalised units per second.
    float m_ratioPerSecondToDecreaseSpread = 0.0f;
    // One segment per projectile of the shot instead of m_angleSegments.
    bool m_multipleProjectilesPerShot = false;
    int m_angleSegments = 0;
    // 0 leaves the angle uniform in its segment, 1 puts it on the middle;
    // used clamped to 0..1.
    float m_howCloseToMidSegment = 0.0f;
    const VerticalSpreadSO* m_verticalSpread = nullptr;  // shared, not owned
    // Bullets scale their spread by this over their travelled distance.
    platform::AnimationCurve m_spreadByDistance;

private:
    mutable int m_numberOfSegmentsInUse = 0;
};

}  // namespace game
