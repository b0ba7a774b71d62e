/*
 * Turns an aimed direction into a strayed one and keeps track of how wide the stray may be.
 * IncreaseSpread raises a normalised value and OverwriteSpread replaces it; ModifySpread then maps
 * it through the asset's curve to degrees, which GetShootDirection adds to the base spread and
 * cuts into segments. Update waits out the hold, lowers the value to zero and then starts new
 * segment cycles once. Drawing, raising, overwriting and decaying do nothing until the controller
 * is initialised and has an asset.
 */
#include "player/SpreadController.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/animation/IKSolvers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/SpreadSO.h"

namespace game {

REGISTER_COMPONENT(SpreadController);

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

namespace {

// Rounds half to even; a result outside the 32-bit range (infinity included)
// becomes the most negative 32-bit integer, as the game's float-to-int
// conversion has always done, so 1 / 0 shots ends at no spread.
int RoundToInt(float value) {
    // Works in double because INT_MAX has no exact float, which would blur the range test below.
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Written as a negated test so that NaN, which fails every comparison, also lands here;
    // casting such a value to int would be undefined.
    if (!(rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX)))
        return INT_MIN;
    return static_cast<int>(rounded);
}

}  // namespace

void SpreadController::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    std::string key;
    if (reader.Optional("m_spreadSO", key) && !key.empty()) {
        m_spreadSO = platform::AssetDatabase::Load<SpreadSO>(key, &reader.Errors());
        if (m_spreadSO == nullptr)
            reader.Error("m_spreadSO", "'" + key + "' couldn't be loaded");
    }
    reader.Optional("m_spreadAimIkNoiseDirectionMultiplier", m_spreadAimIkNoiseDirectionMultiplier);
}

void SpreadController::Initialize(float spreadBase, int numberOfProjectilesPerShoot,
                                  float maxSpread, float extraSpreadMultiplierByDistance,
                                  platform::AimIK* aimIkSolver) {
    if (m_spreadSO == nullptr) {
        platform::Debug::LogWarning("[WARNING] The Spread SO is not setted in " +
                                    gameObject()->name());
        return;
    }
    m_spreadBase = spreadBase;
    m_maxSpread = maxSpread;
    m_spreadMultiplierByDistance = extraSpreadMultiplierByDistance;
    m_delayTime.SetTime(m_spreadSO->DelayToDecreaseSpread());

    const int n = m_spreadSO->MultipleProjectilesPerShot() ? numberOfProjectilesPerShoot
                                                           : m_spreadSO->AngleSegments();
    // The controller divides by its own copy, since the asset is shared and its count changes with
    // the next Initialize elsewhere.
    m_numberOfSegmentsInUse = n;
    m_spreadSO->SetNumberOfSegmentsInUse(n);

    // Cleared first because RefillSegmentMultipliers returns early when the size already matches.
    m_segmentMultipliers.clear();
    RefillSegmentMultipliers();
    // The second argument is the index each cycle starts with: 8 segments start at 4, 3 at 1.
    // Separate sequences let horizontal and vertical draws use up their cycles independently.
    m_arrayRandomIndexY = ArrayRandomIndex(n, n / 2);
    m_arrayRandomIndexX = ArrayRandomIndex(n, n / 2);

    m_aimIkSolver = aimIkSolver;
    m_initialized = true;
}

Vector3 SpreadController::GetShootDirection(Vector3 shootDirection,
                                            AxisRotationTypes axisRotationType) {
    if (!Ready())
        return shootDirection;

    Vector3 axis = Vector3::up();
    int index = 0;
    float width = m_spreadBase + m_currentSpread;
    switch (axisRotationType) {
        case AxisRotationTypes::AxisY:
            index = m_arrayRandomIndexY.GetRandomNoDuplicate();
            break;
        case AxisRotationTypes::AxisX:
            axis = Vector3::Cross(shootDirection, Vector3::up());
            index = m_arrayRandomIndexX.GetRandomNoDuplicate();
            // The vertical curve takes the whole width, base included, and its result replaces
            // that width.
            width = m_spreadSO->GetVerticalSpreadModifier(width);
            break;
    }

    // A count of 0 (no segments or no projectiles configured) would divide
    // by zero; the whole width is then one segment.
    const float segments =
        static_cast<float>(m_numberOfSegmentsInUse > 0 ? m_numberOfSegmentsInUse : 1);
    // With width 8, 4 segments and index 2, a segment is 2 degrees wide and this one runs from 0
    // to 2 with its middle at 1.
    const float segment = width / segments;
    const float start = -width * 0.5f + segment * static_cast<float>(index);
    const float end = start + segment;
    const float middle = (start + end) * 0.5f;
    const float r = platform::Random::Range(start, end);
    // Moves the random angle toward the middle: 0 keeps it, 1 lands on the middle, and 0.5 turns
    // 0.4 into 0.7 when the middle is 1. The clamp prevents overshooting.
    const float angle = r + (middle - r) * Mathf::Clamp01(m_spreadSO->HowCloseToMidSegment());

    const Vector3 result = Quaternion::AngleAxis(angle, axis) * shootDirection;

    if (platform::AimIK* solver = m_aimIkSolver.Get()) {
        // Scales the strayed direction itself, not its difference from the aim, and adds it to the
        // target's present position, so pushes add up over successive draws.
        const Vector3 push(result.x * m_spreadAimIkNoiseDirectionMultiplier.x,
                           result.y * m_spreadAimIkNoiseDirectionMultiplier.y, 0.0f);
        if (platform::Transform* target = solver->Target())
            target->SetPosition(target->position() + push);
        else
            solver->SetTargetPosition(solver->TargetPosition() + push);
    }
    return result;
}

void SpreadController::IncreaseSpread(int numberOfShotsPerMaxSpread) {
    if (!Ready())
        return;
    const float v = m_currentCurveValue + 1.0f / static_cast<float>(numberOfShotsPerMaxSpread);
    if (std::isnan(v)) {
        m_currentCurveValue = 0.0f;
        platform::Debug::LogWarning("[WARNING] Spread max bullets is 0, fixed NaN to zero.");
    } else {
        m_currentCurveValue = static_cast<float>(RoundToInt(v * 100.0f)) / 100.0f;
    }
    // Lets the coming decay restart the cycles once it reaches zero.
    m_resetDone = false;
    // Caps growth at 1 and lifts the large negative result of 0 shots to 0.
    m_currentCurveValue = Mathf::Clamp01(m_currentCurveValue);
    ModifySpread();
    m_delayTime.Rewind(false);
}

void SpreadController::OverwriteSpread(float normalizedSpread) {
    if (!Ready())
        return;
    // A peer's value is taken as it stands, but a NaN would poison every
    // later direction.
    if (std::isnan(normalizedSpread)) {
        platform::Debug::LogWarning("[WARNING] Spread from a peer is not a number, ignored.");
        return;
    }
    // The reset flag isn't touched, so a value set at rest stays until IncreaseSpread starts a new
    // hold and decay.
    m_currentCurveValue = normalizedSpread;
    ModifySpread();
}

void SpreadController::ResetSpread(bool ignoreFirstIndex) {
    m_arrayRandomIndexY.NewCycle(false, ignoreFirstIndex);
    m_arrayRandomIndexX.NewCycle(false, ignoreFirstIndex);
}

void SpreadController::ModifySpread() {
    if (m_spreadSO != nullptr)
        m_currentSpread = m_maxSpread * m_spreadSO->SpreadCurve().Evaluate(m_currentCurveValue);
}

void SpreadController::RefillSegmentMultipliers() {
    // The list holds 0 to n - 1, so its size alone tells whether it is up to date.
    if (static_cast<int>(m_segmentMultipliers.size()) == m_numberOfSegmentsInUse)
        return;
    m_segmentMultipliers.clear();
    for (int i = 0; i < m_numberOfSegmentsInUse; ++i)
        m_segmentMultipliers.push_back(i);
}

const platform::AnimationCurve* SpreadController::GetSpreadByDistanceCurve() const {
    return m_spreadSO != nullptr ? &m_spreadSO->SpreadByDistance() : nullptr;
}

void SpreadController::Update() {
    if (!Ready())
        return;
    const float dt = platform::Time::deltaTime();
    // The frame that finishes the hold returns as well; decay starts on the next one.
    if (!m_delayTime.HasFinished()) {
        m_delayTime.Update(dt);
        return;
    }
    if (m_resetDone)
        return;
    // denorm_min is the smallest positive float, so this is true only at zero or below, one frame
    // after the decay got there.
    if (m_currentCurveValue < std::numeric_limits<float>::denorm_min()) {
        m_resetDone = true;
        ResetSpread();
        return;
    }
    // The clamp stops at exactly 0, which the test above relies on, and brings a peer's value
    // above 1 back into range.
    m_currentCurveValue =
        Mathf::Clamp01(m_currentCurveValue - m_spreadSO->RatioPerSecondToDecreaseSpread() * dt);
    ModifySpread();
    RefillSegmentMultipliers();
}

}  // namespace game
