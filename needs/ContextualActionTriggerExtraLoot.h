// Extra loot handed straight to a local survivor when an interaction starts
// (or succeeds): rolled from the trigger's loot options into a scratch
// inventory, then what the equipment can take is equipped and the rest goes
// into the bag when it has room.
#pragma once

#include "items/loot/LootOptions.h"
#include "needs/ContextualActionTrigger.h"

namespace game {

class Survivor;

class ContextualActionTriggerExtraLoot : public ContextualActionTrigger {
public:
    static constexpr const char* INVENTORY_NAME = "Contextual Extra Inventory";
    // The gathered-item label over the survivor: seconds it stays, and its
    // height above the usual label's.
    static constexpr float LABEL_DELAY = 1.5f;
    static constexpr float LABEL_EXTRA_HEIGHT = 0.7f;

    void InteractionWithSourceStarted(ContextualActionUser* user, IContextualActionTarget* target,
                                      ContextualActionSource* source) override;
    void InteractionWithSourceFinished(ContextualActionUser* user, bool success,
                                       IContextualActionTarget* target,
                                       ContextualActionSource* source) override;

    // Nothing unless the survivor is a local player's and the options can be
    // used; nothing when the roll fills no slot.
    void GiveExtraLoot(Survivor* survivor);

    LootOptions& GetLootOptions() { return m_lootOptions; }
    void SetTriggerOnStart(bool onStart) { m_triggerOnStart = onStart; }
    void SetShowLabel(bool show) { m_showLabel = show; }

    // Fields "m_triggerOnStart", "m_showLabel", "m_lootOptions" (object), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_triggerOnStart = false;
    bool m_showLabel = true;
    LootOptions m_lootOptions;
};

}  // namespace game
