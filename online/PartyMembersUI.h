// The HUD's list of the other players: the match's survivors in the scene and
// the online squad members, one widget each, up to the widgets it has. It is
// rebuilt on every frame of a realtime match, and otherwise when asked
// (SetDirty) or shown; nobody to list hides it.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"
#include "player/PlayerDataAggregation.h"

namespace game {

class PartyMemberInfo;

class PartyMembersUI : public platform::Component {
public:
    // Asks every list for a rebuild on the next frame: a status arrived, a
    // party began or ended, a player was registered or unregistered, the
    // match's host changed.
    static void SetDirty() { s_setDirty = true; }
    static bool IsDirty() { return s_setDirty; }

    // Rebuilds the records and shows them, one per widget.
    void Refresh();

    const std::vector<PlayerDataAggregation>& Players() const { return m_players; }
    // Null for an index beyond the widgets.
    PartyMemberInfo* Slot(int index) const;
    int SlotCount() const { return static_cast<int>(m_memberInfoSlots.size()); }
    bool IsOpen() const { return m_open; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // "m_memberInfoSlots" (paths of the widgets below the list) and
    // "m_open" (whether the list starts shown), both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void Toggle(bool open);

    std::vector<std::string> m_memberInfoSlotPaths;
    std::vector<platform::Ref<PartyMemberInfo>> m_memberInfoSlots;
    std::vector<PlayerDataAggregation> m_players;
    platform::Ref<platform::Canvas> m_canvas;
    bool m_open = true;

    static inline bool s_setDirty = false;
};

}  // namespace game
