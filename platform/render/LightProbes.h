// The scene's light probes: points of baked spherical-harmonics lighting that
// dynamic objects are lit by where they stand. Headless, the probes are what
// the scene's content or a test sets; the interpolation is a blend of the
// probes weighted by inverse squared distance, exact at a probe's position.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/SphericalHarmonicsL2.h"

namespace platform {

class Renderer;

class LightProbes {
public:
    struct Probe {
        Vector3 position;
        SphericalHarmonicsL2 coefficients;
    };

    // Replaces the scene's probes; an empty list leaves none.
    static void SetProbes(std::vector<Probe> probes);
    static const std::vector<Probe>& probes();
    static int count() { return static_cast<int>(probes().size()); }

    // The lighting a renderer would receive at the position; all zero when
    // the scene has no probes. The renderer only names who asks (the engine
    // keeps its interpolation cache per renderer); it may be null.
    static void GetInterpolatedProbe(const Vector3& position, const Renderer* renderer,
                                     SphericalHarmonicsL2& probe);

    // The scene's probes go with the run.
    static void Reset();
};

}  // namespace platform
