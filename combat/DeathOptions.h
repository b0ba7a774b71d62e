// The value that describes one death: how hard the killing hit was, what
// the weapon allows and the one random number that drives every choice of
// the death. It travels in the death sequence's state.
#pragma once

#include <string>

#include "combat/DamageEnums.h"
#include "platform/math/Vector3.h"

namespace game {

// How an actor was killed, as its death sequence hands it to the controller
// and as the death sequence's state stream carries it. A plain value.
class DeathOptions {
public:
    DeathOptions() = default;
    DeathOptions(float damageReceived, float receiverTotalLife, DeathType sourceDeathTypes,
                 const platform::Vector3& attackPosition, DeathHitPresetTypes deathHitPresetType,
                 float randomDeathNumber, AmputableOptionTypes amputableOptionTypes,
                 const platform::Vector3& directionOfAttack, bool isExecution)
        : m_damageReceived(damageReceived),
          m_receiverTotalLife(receiverTotalLife),
          m_sourceDeathTypes(sourceDeathTypes),
          m_attackPosition(attackPosition),
          m_deathHitPresetType(deathHitPresetType),
          m_randomDeathNumber(randomDeathNumber),
          m_amputableOptionTypes(amputableOptionTypes),
          m_directionOfAttack(directionOfAttack),
          m_isExecution(isExecution) {}

    // The armour-reduced quantity of the killing damage.
    float DamageReceived() const { return m_damageReceived; }
    // The maximum health of the dying actor.
    float ReceiverTotalLife() const { return m_receiverTotalLife; }
    // The death types the killing weapon allows.
    DeathType SourceDeathTypes() const { return m_sourceDeathTypes; }
    const platform::Vector3& AttackPosition() const { return m_attackPosition; }
    DeathHitPresetTypes DeathHitPresetType() const { return m_deathHitPresetType; }
    // 0..1; drives every random choice of this death.
    float RandomDeathNumber() const { return m_randomDeathNumber; }
    AmputableOptionTypes GetAmputableOptionTypes() const { return m_amputableOptionTypes; }
    const platform::Vector3& DirectionOfAttack() const { return m_directionOfAttack; }
    bool IsExecution() const { return m_isExecution; }

    // "DamageReceived: {0}, ReceiverTotalLife: {1}, ..." over the nine fields.
    std::string ToString() const;
    // The floats within 0.01, the vectors equal (squared difference below
    // 1e-10), the enumerations and the execution flag equal.
    bool IsEqualTo(const DeathOptions& other) const;

private:
    float m_damageReceived = 0.0f;
    float m_receiverTotalLife = 0.0f;
    DeathType m_sourceDeathTypes = DeathType::None;
    platform::Vector3 m_attackPosition;
    DeathHitPresetTypes m_deathHitPresetType = DeathHitPresetTypes::None;
    float m_randomDeathNumber = 0.0f;
    AmputableOptionTypes m_amputableOptionTypes = static_cast<AmputableOptionTypes>(0);
    platform::Vector3 m_directionOfAttack;
    bool m_isExecution = false;
};

}  // namespace game
