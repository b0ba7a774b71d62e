#include "online/PartySystem.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(PartySystem);

bool PartySystem::GetActiveParty(Party& party) {
    const PartySystem* system = Instance();
    if (system == nullptr || !system->m_activeParty)
        return false;
    party = *system->m_activeParty;
    return true;
}

void PartySystem::Awake() {
    if (!s_instance)
        s_instance = this;
}

void PartySystem::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
