// Components on a spawn area (or its children) that adjust the points the
// area hands out; an area keeps one modifier per id.
#pragma once

#include <string>

#include "creatures/SpawnPointOptions.h"
#include "platform/object/Component.h"

namespace game {

class BaseSpawnPoint;

class AreaSpawnPointModifier : public platform::Component {
public:
    virtual std::string GetModifierId() const = 0;
    // Never for a null point.
    virtual bool CanModifySpawnPoint(const BaseSpawnPoint* baseSpawnPoint) const = 0;
    // The result carries nothing (false).
    virtual bool ModifySpawnPoint(BaseSpawnPoint* baseSpawnPoint) = 0;
};

// Loot points of the area share this loot.
class LootSpawnPointAreaModifier : public AreaSpawnPointModifier {
public:
    LootSpawnPointOptions& LootOptions() { return m_lootOptions; }

    std::string GetModifierId() const override { return "LootSpawnPointAreaModifier"; }
    bool CanModifySpawnPoint(const BaseSpawnPoint* baseSpawnPoint) const override;
    bool ModifySpawnPoint(BaseSpawnPoint* baseSpawnPoint) override;

    // "m_lootOptions" (LootSpawnPointOptions), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    LootSpawnPointOptions m_lootOptions;
};

// Creature points of the area take this wandering and level.
class NpcAreaSpawnPointModifier : public AreaSpawnPointModifier {
public:
    NpcSpawnPointOptions& NpcSpawnPointOptionsRecord() { return m_npcSpawnPointOptions; }

    std::string GetModifierId() const override { return "NpcAreaSpawnPointModifier"; }
    bool CanModifySpawnPoint(const BaseSpawnPoint* baseSpawnPoint) const override;
    bool ModifySpawnPoint(BaseSpawnPoint* baseSpawnPoint) override;

    // "m_npcSpawnPointOptions" (NpcSpawnPointOptions), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    NpcSpawnPointOptions m_npcSpawnPointOptions;
};

}  // namespace game
