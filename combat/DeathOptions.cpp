#include "combat/DeathOptions.h"

#include <cmath>

#include "platform/core/Format.h"

namespace game {

namespace {

std::string VectorText(const platform::Vector3& v) {
    return platform::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

bool SameVector(const platform::Vector3& a, const platform::Vector3& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

}  // namespace

std::string DeathOptions::ToString() const {
    return platform::Format(
        "{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}, {14}: {15}, "
        "{16}: {17}",
        "DamageReceived", m_damageReceived, "ReceiverTotalLife", m_receiverTotalLife,
        "SourceDeathTypes", static_cast<int32_t>(m_sourceDeathTypes), "AttackPosition",
        VectorText(m_attackPosition), "DeathHitPresetType",
        static_cast<int32_t>(m_deathHitPresetType), "RandomDeathNumber", m_randomDeathNumber,
        "AmputableOptionTypes", static_cast<int32_t>(m_amputableOptionTypes), "DirectionOfAttack",
        VectorText(m_directionOfAttack), "IsExecution", m_isExecution);
}

bool DeathOptions::IsEqualTo(const DeathOptions& other) const {
    return Near(m_damageReceived, other.m_damageReceived) &&
           Near(m_receiverTotalLife, other.m_receiverTotalLife) &&
           Near(m_randomDeathNumber, other.m_randomDeathNumber) &&
           SameVector(m_attackPosition, other.m_attackPosition) &&
           SameVector(m_directionOfAttack, other.m_directionOfAttack) &&
           m_sourceDeathTypes == other.m_sourceDeathTypes &&
           m_deathHitPresetType == other.m_deathHitPresetType &&
           m_amputableOptionTypes == other.m_amputableOptionTypes &&
           m_isExecution == other.m_isExecution;
}

}  // namespace game
