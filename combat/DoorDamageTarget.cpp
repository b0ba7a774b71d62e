/*
 * Specialises the basic damage target in two independent ways. A door filters hits by damage type
 * before the base handles them and starts with a fixed health, while a destroyable prop changes
 * only what follows its kill.
 */
#include "combat/DoorDamageTarget.h"

#include <algorithm>
#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(DoorDamageTarget);
REGISTER_COMPONENT(DestroyableDamageTarget);

void DoorDamageTarget::Start() {
    BasicDamageTarget::Start();
    // Runs after the base Start, so the door's health is the value set last.
    Initialize(static_cast<float>(DOOR_HEALTH));
}

bool DoorDamageTarget::ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx,
                                         bool affectMovement, bool sendPacketToServer,
                                         bool skipInvulnerability) {
    if (std::find(m_acceptedDamageTypes.begin(), m_acceptedDamageTypes.end(),
                  damage.DamageType()) == m_acceptedDamageTypes.end())
        return false;
    return BasicDamageTarget::ApplyDamageFinal_(damage, removeHealth, showFx, affectMovement,
                                                sendPacketToServer, skipInvulnerability);
}

void DoorDamageTarget::Deserialize(platform::JsonReader& reader) {
    BasicDamageTarget::Deserialize(reader);
    std::vector<std::string> names;
    // Without the field the current list stays as it is; with it, the names read replace the list
    // instead of adding to it.
    if (!reader.Optional("m_acceptedDamageTypes", names))
        return;
    m_acceptedDamageTypes.clear();
    for (const std::string& name : names) {
        const auto& table = EnumNames(DamageTypes{});
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&name](const auto& entry) { return entry.first == name; });
        // An unknown name is reported and skipped while the others are kept. If no name is known,
        // the list ends up empty and the door ignores every hit.
        if (it == table.end()) {
            reader.Error("m_acceptedDamageTypes", "unknown damage type '" + name + "'");
            continue;
        }
        m_acceptedDamageTypes.push_back(it->second);
    }
}

void DestroyableDamageTarget::Kill(const Damage& damage) {
    BasicDamageTarget::Kill(damage);
    // Deactivation comes last, so the base kill still runs before the object is switched off.
    gameObject()->SetActive(false);
}

}  // namespace game
