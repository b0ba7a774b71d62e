// The player's squad: at most one active party at a time, which the squad
// features read to decide whether to play together (the automatic match).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// A squad as last fetched: its group record and its members in the server's
// order.
class Party {
public:
    Party() = default;
    Party(platform::ApiGroup group, std::vector<platform::GroupUser> members)
        : m_group(std::move(group)), m_members(std::move(members)) {}

    const std::string& GetId() const { return m_group.id; }
    int GetNumberOfMembers() const { return static_cast<int>(m_members.size()); }
    // Each member's user record (id, display name, online flag) and state.
    const std::vector<platform::GroupUser>& Members() const { return m_members; }

private:
    platform::ApiGroup m_group;
    std::vector<platform::GroupUser> m_members;
};

class PartySystem : public platform::Component {
public:
    static PartySystem* Instance() { return s_instance.Get(); }

    // The active squad; false without one (or without a party system).
    static bool GetActiveParty(Party& party);

    const std::optional<Party>& ActiveParty() const { return m_activeParty; }
    // Set by the party build when the player's squad groups are known; none
    // when the player has no squad.
    void SetActiveParty(std::optional<Party> party) { m_activeParty = std::move(party); }

    // The first one is the instance.
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<Party> m_activeParty;

    static inline platform::Ref<PartySystem> s_instance;
};

}  // namespace game
