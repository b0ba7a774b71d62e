// Tries the game's seeded randomness from test buttons: plain, seeded and
// weighted draws, with and without bringing the global random state back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Component.h"

namespace game {

class TestRandom : public platform::Component {
public:
    // Logs one value in 0..1.
    void GetRandom();
    // The same value for the same seed; the global sequence is untouched.
    void GetRandomFixedSeed();
    // A seeded weighted draw; the global sequence is untouched.
    void GetRandomWeighted();
    // A weighted draw from the global sequence as it stands.
    void GetRandomWeightedWithOutSeed();
    // A seeded weighted draw; the global sequence goes on from the seed.
    void GetRandomWeightedFixedSeed();

    // "m_seed" and "m_weights", both optional.
    void Deserialize(platform::JsonReader& reader) override;

    void SetSeed(int32_t seed) { m_seed = seed; }
    void SetWeights(std::vector<float> weights) { m_weights = std::move(weights); }
    float RandomValue() const { return m_randomValue; }

private:
    int32_t m_seed = 0;
    std::vector<float> m_weights;
    float m_randomValue = 0.0f;
};

}  // namespace game
