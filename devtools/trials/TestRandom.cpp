/*
 * Every draw comes from the one global generator, and what sets the methods apart is whether they
 * seed it and whether they put its state back. The weighted ones all end in the same unseeded
 * draw, which also keeps the rolled value.
 */
#include "devtools/trials/TestRandom.h"

#include "core/math/KQZ_Math.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

using platform::Debug;
using platform::Random;

REGISTER_COMPONENT(TestRandom);

void TestRandom::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_seed", m_seed);
    reader.Optional("m_weights", m_weights);
}

void TestRandom::GetRandom() {
    Debug::Log(platform::Format("{0}", Random::value()));
}

void TestRandom::GetRandomFixedSeed() {
    // The state has to be taken before InitState overwrites it; taken afterwards, SetState would
    // only bring back the seeded sequence.
    const Random::State state = Random::state();
    Random::InitState(m_seed);
    Debug::Log(platform::Format("{0}", Random::value()));
    Random::SetState(state);
}

void TestRandom::GetRandomWeighted() {
    const Random::State state = Random::state();
    Random::InitState(m_seed);
    GetRandomWeightedWithOutSeed();
    Random::SetState(state);
}

void TestRandom::GetRandomWeightedWithOutSeed() {
    const float r = Random::value();
    // Stored ahead of the index check, so RandomValue() is up to date even when no weight could be
    // picked.
    m_randomValue = r;
    const int index = KQZ_Math::WeightedRandomIndex(m_weights, r);
    if (index < 0) {
        // Nothing to weigh: there is no weight to name.
        Debug::LogError("TestRandom has no weights to draw from");
        return;
    }
    Debug::Log(platform::Format("random value: {0} index: {1} weight: {2}", r, index,
                                m_weights[static_cast<size_t>(index)]));
}

void TestRandom::GetRandomWeightedFixedSeed() {
    Random::InitState(m_seed);
    GetRandomWeightedWithOutSeed();
}

}  // namespace game
