// The spawn point of a creature: when a survivor comes near, it adopts the
// live networked creature registered under its local id or creates one from
// the creature pools, and counts as used up once the saved level state says
// its creature was killed and its loot taken.
#pragma once

#include <string>
#include <vector>

#include "creatures/BaseSpawnPoint.h"
#include "creatures/SpawnPointOptions.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class InitBootstrap;

// The option record gives the creature its level and whether it wanders (a
// spawn area's modifier may override both); restored items that belong to
// the creature wait at the point until it exists.
class NPCSpawnPoint : public BaseSpawnPoint {
public:
    // Unless used up, creates (or adopts) the creature: not on a match guest
    // (the host runs the creatures), not while the creature is out or still
    // being created, not without a survivor near.
    void SpawnPointTriggered(const Survivors& nearSurvivors,
                             LevelConfigData* levelConfigData) override;
    // Killed, and in the player's own mission also looted: the saved record
    // of the local id holds no stored loot. In a remote mission killed is
    // enough.
    bool IsConsumed(LevelConfigData* levelConfigData) override;
    // The live creature's own death state while it is out; otherwise, in an
    // online match, the match's pending record of its local id when there
    // is one, else its saved record: killed when a health was written and it
    // is 0 or less.
    bool IsKilled(LevelConfigData* levelConfigData);
    // The creature exists and is active.
    bool InUse() const override;
    // Common, uncommon and special zombies.
    bool IsCompatibleWithItem(const GameItemSO* spawnItem) const override;
    // Deactivates the point, then gives its creature (or the loot bag that
    // stands for it) back to its pool.
    void DisableSpawnPoint() override;

    // The creature (or its loot bag) out in the level for this point; null
    // once it went back to its pool, even when the pool has since handed the
    // same object to another point.
    platform::GameObject* Npc() const;

    NpcSpawnPointOptions& Options() { return m_options; }

    // Keeps a restored item that belongs to this point's creature: it is
    // deactivated, moved to the point and attached once the creature exists.
    // Null is ignored.
    void Attach(platform::GameObject* obj);
    size_t PendingAttachments() const { return m_attachments.size(); }

    // "m_options" (NpcSpawnPointOptions) besides the point's fields.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void TryToSpawnNpc();
    void NpcCreated(bool success, InitBootstrap* bootstrap);

    void AttachPending(platform::GameObject* npc);

    NpcSpawnPointOptions m_options;
    std::vector<platform::Ref<platform::GameObject>> m_attachments;
    platform::Ref<platform::GameObject> m_npc;
    // The local id the creature was made or adopted under.
    std::string m_npcLocalId;
};

}  // namespace game
