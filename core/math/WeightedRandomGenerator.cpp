#include "core/math/WeightedRandomGenerator.h"

#include <string>

#include "platform/log/Debug.h"

namespace game::weighted_random_detail {

void LogResetWeights() {
    platform::Debug::Log("<color=orange>Reset Weights.</color>");
}

void LogDeserializationLost(size_t restoredCount) {
    platform::Debug::LogError("[ERROR] Deserialization need the same length: " +
                              std::to_string(restoredCount) + ". Serialization lost.");
}

void LogAvoidBeforeInitialize() {
    platform::Debug::LogError(
        "[ERROR] You are avoiding elements before initialize the weighted random generator");
}

}  // namespace game::weighted_random_detail
