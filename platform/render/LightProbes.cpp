/*
 * Holds one shared set of light probes and blends their coefficients for a position. SetProbes
 * replaces the whole set, and the registered reset empties it.
 */
#include "platform/render/LightProbes.h"

#include <utility>

#include "platform/core/RunState.h"

namespace platform {

namespace {

struct State {
    std::vector<LightProbes::Probe> probes;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

REGISTER_RUN_STATE_RESET(LightProbes::Reset);

void LightProbes::SetProbes(std::vector<Probe> probes) {
    S().probes = std::move(probes);
}

const std::vector<LightProbes::Probe>& LightProbes::probes() {
    return S().probes;
}

void LightProbes::GetInterpolatedProbe(const Vector3& position, const Renderer* /*renderer*/,
                                       SphericalHarmonicsL2& probe) {
    State& s = S();
    // With no probes the caller gets cleared coefficients, not its old values.
    probe.Clear();
    if (s.probes.empty())
        return;
    // Standing on a probe reads that probe alone.
    for (const Probe& candidate : s.probes) {
        // This also keeps the division below away from a zero distance.
        if ((candidate.position - position).sqrMagnitude() < kVectorEqualitySqrDistance) {
            probe = candidate.coefficients;
            return;
        }
    }
    float totalWeight = 0.0f;
    for (const Probe& candidate : s.probes) {
        // Weights fall with the squared distance: probes 1 and 2 units away weigh 1 and 0.25,
        // which the final scaling turns into 0.8 and 0.2.
        const float weight = 1.0f / (candidate.position - position).sqrMagnitude();
        probe += candidate.coefficients * weight;
        totalWeight += weight;
    }
    probe *= 1.0f / totalWeight;
}

void LightProbes::Reset() {
    S() = State{};
}

}  // namespace platform
