// The damage target of hunted animals: on top of the creature target it
// starts the death sequence with the killing hit's options, fills the carcass
// with meat, fat and skin (cooked when fire or an explosion killed it, one
// piece more for a skilled hunter), leaves a loot bag in place of an exploded
// body and stores the dead state in the level.
#pragma once

#include "combat/DeathOptions.h"
#include "combat/NPCDamageTarget.h"

namespace game {

class Inventory;

class AnimalDamageTarget : public NPCDamageTarget {
public:
    static constexpr const char* NO_LOOT_WHEN_EXPLODED =
        "You exploded the poor creature! No loot for you!";

    // The creature's initialisation, then the death record takes the
    // target's entity id.
    void Initialize(float maxHealth) override;
    // A copy of the damage, applied exactly as the basic target does.
    bool ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx, bool affectMovement,
                           bool sendPacketToServer, bool skipInvulnerability) override;
    // The creature's kill, then (once per life) the death sequence with the
    // hit's options and a fresh random death number, the grid icon off, the
    // carcass filled, and the dead state written into the level's data while
    // a level is active.
    void Kill(const Damage& damage) override;
    // Nothing with ForceNoLoot (the outline goes off); nothing but the log
    // line for an explosion death unless m_generateLootWhenExploded; else the
    // loot bootstrap fills the carcass for the main local player. Once the
    // carcass holds loot, whether the report came before or after the
    // request returned: a loot bag for an explosion death, the contextual
    // source switched on, and the loot outline.
    void GenerateLoot(const Damage& damage, const DeathOptions& deathOptions);
    // One unit of the first non-empty slot's item that is meat, fat or skin
    // into the first empty slot, a slot added when there is none. Nothing
    // without such an item.
    static void AddExtraMeatOrFur(Inventory& inventory);
    // The killer's AnimalGatherExtraDropChance total (the entity with that
    // server id, its stat module, the stat); 0 when any is missing.
    static float GetExtraDropChance(int damageDoerId);

    // The carcass was filled and marked as holding loot.
    bool HasLoot() const { return m_hasLoot; }
    bool GenerateLootWhenExploded() const { return m_generateLootWhenExploded; }
    void SetGenerateLootWhenExploded(bool value) { m_generateLootWhenExploded = value; }

    // Alive again without loot; the loot bag, when one was placed, goes.
    void Recycle(bool recycleAll) override;
    // Fields after the base's: "m_generateLootWhenExploded".
    void Deserialize(platform::JsonReader& reader) override;

private:
    // The loot bootstrap's report: cooking, the extra piece and the mark.
    void OnLootGenerated(bool success);
    // What follows a marked carcass (see GenerateLoot).
    void OnLootMarked();

    bool m_generateLootWhenExploded = false;
    bool m_hasLoot = false;
    // Set between the loot request and its end: a report arriving meanwhile
    // leaves the rest to the request.
    bool m_requestingLoot = false;
    bool m_lootMarkedDuringRequest = false;
    // What the report and the loot bag need of the killing damage.
    DamageTypes m_killingDamageType = DamageTypes::None;
    DeathHitPresetTypes m_killingDeathPreset = DeathHitPresetTypes::None;
    int m_killerId = 0;
};

}  // namespace game
