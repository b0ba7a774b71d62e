// How far each projectile of a ranged weapon strays from the aimed
// direction: the spread grows with every burst, holds for a while after the
// last one and then decays. The angle is cut into equal segments drawn so
// that a cycle uses each once, the middle one first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/math/ArrayRandomIndex.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class AimIK;
class AnimationCurve;
}  // namespace platform

namespace game {

class SpreadSO;

enum class AxisRotationTypes : int32_t {
    AxisX = 0,  // vertical: about the shot's horizontal side axis
    AxisY = 1,  // horizontal: about world up
};
inline constexpr std::pair<std::string_view, AxisRotationTypes> kAxisRotationTypesNames[] = {
    {"AxisX", AxisRotationTypes::AxisX},
    {"AxisY", AxisRotationTypes::AxisY},
};
constexpr std::span<const std::pair<std::string_view, AxisRotationTypes>> EnumNames(
    AxisRotationTypes) {
    return kAxisRotationTypesNames;
}

class SpreadController : public platform::Component {
public:
    // Called by the weapon each time it gets an owner with an aiming IK.
    // Without a spread asset it warns and stays uninitialised. With the
    // asset's m_multipleProjectilesPerShot the segments are one per
    // projectile, else the asset's m_angleSegments.
    void Initialize(float spreadBase, int numberOfProjectilesPerShoot, float maxSpread,
                    float extraSpreadMultiplierByDistance, platform::AimIK* aimIkSolver);

    // One deviation of shootDirection about the given axis, also pushing the
    // aiming IK's target. Uninitialised: the direction unchanged.
    platform::Vector3 GetShootDirection(platform::Vector3 shootDirection,
                                        AxisRotationTypes axisRotationType);
    // After each burst: the normalised spread grows by 1 / shots and the hold
    // restarts. Uninitialised: nothing.
    void IncreaseSpread(int numberOfShotsPerMaxSpread);
    // A peer's value, taken unclamped; the hold and the decay state stay.
    // Uninitialised: nothing.
    void OverwriteSpread(float normalizedSpread);
    // Starts a new cycle of both segment sequences; with ignoreFirstIndex the
    // pinned middle segment is shuffled in like the others.
    void ResetSpread(bool ignoreFirstIndex = false);
    void ModifySpread();
    void RefillSegmentMultipliers();
    // The asset's spread-by-distance curve; null without an asset.
    const platform::AnimationCurve* GetSpreadByDistanceCurve() const;

    float CurrentSpreadNormalized() const { return m_currentCurveValue; }
    // Degrees above the base spread.
    float CurrentSpread() const { return m_currentSpread; }
    float SpreadMultiplierByDistance() const { return m_spreadMultiplierByDistance; }
    const ArrayRandomIndex& ArrayRandomIndexY() const { return m_arrayRandomIndexY; }
    const ArrayRandomIndex& ArrayRandomIndexX() const { return m_arrayRandomIndexX; }
    const std::vector<int>& SegmentMultipliers() const { return m_segmentMultipliers; }
    // This controller's own segment count (the asset's field only records
    // the last one written by any controller).
    int NumberOfSegmentsInUse() const { return m_numberOfSegmentsInUse; }
    const Timer& DelayTime() const { return m_delayTime; }
    bool ResetDone() const { return m_resetDone; }
    bool Initialized() const { return m_initialized; }
    void SetInitialized(bool initialized) { m_initialized = initialized; }
    const SpreadSO* Spread() const { return m_spreadSO; }
    void SetSpreadSO(const SpreadSO* spreadSO) { m_spreadSO = spreadSO; }

    // "m_spreadSO" (definition key), "m_spreadAimIkNoiseDirectionMultiplier".
    void Deserialize(platform::JsonReader& reader) override;
    // The hold, then the decay, in scaled frame time.
    void Update() override;

private:
    bool Ready() const { return m_initialized && m_spreadSO != nullptr; }

    const SpreadSO* m_spreadSO = nullptr;  // shared, not owned
    platform::Vector2 m_spreadAimIkNoiseDirectionMultiplier = platform::Vector2::zero();
    float m_currentCurveValue = 0.0f;
    std::vector<int> m_segmentMultipliers;
    Timer m_delayTime;
    ArrayRandomIndex m_arrayRandomIndexY{0};
    ArrayRandomIndex m_arrayRandomIndexX{0};
    float m_spreadBase = 0.0f;
    float m_maxSpread = 0.0f;
    float m_spreadMultiplierByDistance = 0.0f;
    float m_currentSpread = 0.0f;
    bool m_resetDone = false;
    platform::Ref<platform::AimIK> m_aimIkSolver;
    bool m_initialized = false;
    int m_numberOfSegmentsInUse = 0;
};

}  // namespace game
