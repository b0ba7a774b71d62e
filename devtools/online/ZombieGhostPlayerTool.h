// A developer's passive copy of one zombie of the level: the ghost is a new
// creature of the zombie's template that never thinks or moves by itself
// and follows what the reference does as this device sends it to the match
// and hears it back (movement, damage, entity records), so that a remote
// copy of a creature can be watched on the device that runs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class JsonReader;
}

namespace game {

class AliveEntity;
class MatchEntityData;

class ZombieGhostPlayerTool : public platform::Component {
public:
    // The local id of the ghost's entity.
    static constexpr const char* GHOST_NPC_ID = "ghostNpc";
    static constexpr const char* GHOST_NAME_SUFFIX = " Ghost";

    // The session's OnRTBytes and OnEntityData.
    void OnBytesReceived(const std::vector<uint8_t>& bytes, int64_t opCode,
                         const std::string& senderId);
    void OnEntityData(const MatchEntityData& entityData);

    // The zombie template the ghost is made from, and the zombie it copies.
    void SetNpcPrefab(std::string templateId) { m_npcPrefab = std::move(templateId); }
    void SetReferenceNpc(AliveEntity* reference);
    AliveEntity* GhostNpc() const;
    bool GhostZombieCreated() const { return m_ghostZombieCreated; }

    // Subscribes to the session; a reference given by name is found here.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // "m_npcPrefab" (a template id) and "m_referenceNpcInScene" (the name
    // of the scene object of the reference zombie), both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // The ghost at the tool's place, registered with the match.
    void CreateGhost(AliveEntity& reference);
    // The ghost stays a receiver: no brain, no AI, no own movement, no
    // collider.
    void KeepGhostPassive(AliveEntity& ghost);
    // The reference's and the ghost's server ids, when both are bound.
    bool BoundIds(int& referenceId, int& ghostId) const;

    std::string m_npcPrefab;
    std::string m_referenceName;
    platform::Ref<AliveEntity> m_referenceNpcInScene;
    bool m_ghostZombieCreated = false;
    platform::Ref<AliveEntity> m_ghostNpc;
    bool m_setupVisually = false;
    bool m_entityDataSync = false;
    bool m_subscribed = false;
};

}  // namespace game
