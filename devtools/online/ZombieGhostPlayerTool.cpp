/*
 * Builds a second creature from a template and drives it with what the session reports about a
 * reference zombie. Update moves through stages guarded by flags: it waits for the reference,
 * creates the ghost once, then copies the entity record and the visual aspect once each when the
 * ghost is ready for them. OnBytesReceived and OnEntityData turn messages about the reference into
 * messages about the ghost by exchanging server ids. Both do nothing until BoundIds finds the two
 * ids, so messages may arrive before the ghost exists.
 */
#include "devtools/online/ZombieGhostPlayerTool.h"

#include <span>
#include <utility>

#include "actors/stats/ActorStatModifier.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatTypes.h"
#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "creatures/EnemyDifficultyLevelModule.h"
#include "creatures/NPCBrain.h"
#include "creatures/NpcInitBootstrap.h"
#include "creatures/NpcInitBootstrapInterfaces.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "player/SurvivorPlayer.h"
#include "realtime/AliveEntity.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/MatchEntityData.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/RTPacketManager.h"
#include "realtime/RTState.h"
#include "realtime/RtNpcMovement.h"

namespace game {

REGISTER_COMPONENT(ZombieGhostPlayerTool);

void ZombieGhostPlayerTool::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_npcPrefab", m_npcPrefab);
    reader.Optional("m_referenceNpcInScene", m_referenceName);
}

void ZombieGhostPlayerTool::SetReferenceNpc(AliveEntity* reference) {
    m_referenceNpcInScene = reference;
}

AliveEntity* ZombieGhostPlayerTool::GhostNpc() const {
    return m_ghostNpc.Get();
}

void ZombieGhostPlayerTool::Start() {
    // A reference set through SetReferenceNpc wins; the scene is searched by name only when there
    // is none.
    if (m_referenceNpcInScene.Get() == nullptr && !m_referenceName.empty())
        if (platform::GameObject* found = platform::GameObject::Find(m_referenceName))
            m_referenceNpcInScene = found->GetComponent<AliveEntity>();
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || m_subscribed)
        return;
    session->OnRTBytes.Subscribe(this, &ZombieGhostPlayerTool::OnBytesReceived);
    session->OnEntityData.Subscribe(this, &ZombieGhostPlayerTool::OnEntityData);
    // OnDestroy unsubscribes only when this is set, so the two calls stay paired.
    m_subscribed = true;
}

void ZombieGhostPlayerTool::OnDestroy() {
    if (!m_subscribed)
        return;
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        session->OnRTBytes.Unsubscribe(this, &ZombieGhostPlayerTool::OnBytesReceived);
        session->OnEntityData.Unsubscribe(this, &ZombieGhostPlayerTool::OnEntityData);
    }
    m_subscribed = false;
}

void ZombieGhostPlayerTool::Update() {
    AliveEntity* reference = m_referenceNpcInScene.Get();
    const auto* referenceInit =
        reference != nullptr ? reference->GetComponent<NpcInitBootstrap>() : nullptr;
    // CreateGhost reads the reference's difficulty and health, and the message handlers need its
    // server id, so nothing starts before its setup is done and it is linked. The test runs every
    // frame, so the ghost's upkeep also pauses when the reference is gone.
    if (referenceInit == nullptr || !referenceInit->HasFinished() ||
        !reference->IsLinkedWithServer())
        return;
    if (!m_ghostZombieCreated) {
        const NakamaSessionManager* session = NakamaSessionManager::Instance();
        if (NakamaSessionManager::IsReady() && session != nullptr &&
            session->GetRTState() == RTState::InMatch)
            CreateGhost(*reference);
        // The later stages begin on a following frame at the earliest, even when the ghost was
        // created just now.
        return;
    }
    AliveEntity* ghost = m_ghostNpc.Get();
    // Empty when creation failed or the ghost was destroyed. m_ghostZombieCreated stays set, so no
    // second ghost is made.
    if (ghost == nullptr)
        return;
    if (ghost->IsLinkedWithServer()) {
        ghost->SetIsManagedLocally(false);
        if (!m_entityDataSync) {
            m_entityDataSync = true;
            // The ghost takes over the reference's state but keeps its own identity. With the
            // reference at server id 12 and the ghost at 31, the copy holds the record of 12 under
            // id 31 and the ghost's local id. Working on a copy leaves the reference's record as
            // it was.
            MatchEntityData copy;
            copy.CopyFrom(reference->ServerEntityData());
            ghost->TryToGetServerId(copy.id);
            copy.localId = ghost->LocalId();
            ghost->DeserializeEntity(copy, true, false);
        }
        // Repeated every frame while linked, so a part that the ghost's own setup switches back on
        // is off again after the next Update.
        KeepGhostPassive(*ghost);
    }
    const auto* ghostInit = ghost->GetComponent<NpcInitBootstrap>();
    if (!m_setupVisually && ghostInit != nullptr && ghostInit->HasFinished()) {
        m_setupVisually = true;
        // The reference's id is passed, not the ghost's, so whatever the aspect derives from the
        // id comes out as for the reference.
        int referenceId = -1;
        reference->TryToGetServerId(referenceId);
        if (auto* aspect = ghost->gameObject()->GetComponentInChildren<IVisualAspect>(true))
            aspect->SetupVisualAspect(referenceId);
    }
}

void ZombieGhostPlayerTool::CreateGhost(AliveEntity& reference) {
    // Set before the steps that can fail, so a bad template logs one error instead of one each
    // frame.
    m_ghostZombieCreated = true;
    const auto prefab = platform::ObjectTemplate::Load(m_npcPrefab);
    platform::GameObject* instance =
        prefab != nullptr
            ? prefab->Instantiate(transform()->position(), platform::Quaternion::identity())
            : nullptr;
    AliveEntity* ghost = instance != nullptr ? instance->GetComponent<AliveEntity>() : nullptr;
    if (ghost == nullptr) {
        platform::Debug::LogError("[ERROR] " + gameObject()->name() + ": the template \"" +
                                  m_npcPrefab + "\" makes no creature entity");
        return;
    }
    m_ghostNpc = ghost;
    instance->SetName(instance->name() + GHOST_NAME_SUFFIX);
    // As strong as the reference, and its registration written as the
    // device that runs it writes one (with its behaviour block), so that the
    // record the match sends back reads on the ghost, which from then on
    // only receives.
    const auto* referenceDifficulty = reference.GetComponent<EnemyDifficultyLevelModule>();
    if (auto* difficulty = ghost->GetComponent<EnemyDifficultyLevelModule>();
        difficulty != nullptr && referenceDifficulty != nullptr &&
        referenceDifficulty->IsDifficultySet())
        difficulty->Initialize(referenceDifficulty->DifficultyLevel(),
                               referenceDifficulty->PlayerCountWhenNpcSpawned());
    ghost->SetIsManagedLocally(true);
    ghost->RegisterInServer(GHOST_NPC_ID, true);
    ghost->SetIsManagedLocally(false);
    // The same total health as the reference.
    const auto* referenceStats = reference.GetComponent<ActorStatModule>();
    if (auto* ghostStats = ghost->GetComponent<ActorStatModule>();
        ghostStats != nullptr && referenceStats != nullptr) {
        // For a reference total of 150 and a ghost total of 100 the modifier adds 50; a reference
        // at 80 gives -20. The ghost's total is read after its difficulty was initialized, so
        // health gained there is not added a second time.
        const float difference = referenceStats->GetTotalValue(ActorStatTypes::Health) -
                                 ghostStats->GetTotalValue(ActorStatTypes::Health);
        ghostStats->AddModifier(
            MakeActorStatModifier(ActorStatTypes::Health, ActorStatOperators::Add, difference),
            ActorStatModifierType::Default);
    }
    // Started last, with difficulty, registration and health already handled. Update waits for
    // this setup to finish before it applies the visual aspect.
    if (auto* init = ghost->GetComponent<NpcInitBootstrap>())
        init->StartInit(nullptr);
}

// Each part is optional, and a ghost without one skips that step. With its collider off the ghost
// is not hit through physics; OnBytesReceived brings it the reference's damage instead.
void ZombieGhostPlayerTool::KeepGhostPassive(AliveEntity& ghost) {
    if (auto* brain = ghost.GetComponent<NPCBrain>()) {
        brain->SetEnabled(false);
        brain->ToggleAllAi(false);
    }
    if (auto* movement = ghost.GetComponent<RtNpcMovement>())
        movement->SetAsSender(false, false);
    if (auto* collider = ghost.GetComponent<platform::Collider>())
        collider->SetEnabled(false);
}

// A true result also means that the ghost exists, which lets both callers use m_ghostNpc without
// another test. On false one of the ids may already be written, so neither should be used.
bool ZombieGhostPlayerTool::BoundIds(int& referenceId, int& ghostId) const {
    const AliveEntity* reference = m_referenceNpcInScene.Get();
    const AliveEntity* ghost = m_ghostNpc.Get();
    return reference != nullptr && ghost != nullptr && reference->TryToGetServerId(referenceId) &&
           ghost->TryToGetServerId(ghostId);
}

void ZombieGhostPlayerTool::OnBytesReceived(const std::vector<uint8_t>& bytes, int64_t opCode,
                                            const std::string& senderId) {
    int referenceId = -1;
    int ghostId = -1;
    const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
    RTPacketManager* manager = RTPacketManager::Instance();
    // Only messages sent under this device's main player's id count, because the reference is run
    // here; traffic from other players is dropped.
    if (!BoundIds(referenceId, ghostId) || main == nullptr || manager == nullptr ||
        senderId != main->PlayerId())
        return;
    const std::span<const uint8_t> payload(bytes);
    const auto op = static_cast<RTOpCodes>(opCode);
    if (op == RTOpCodes::NPCMovement) {
        auto* packet = RTPacketManager::GetRTPacketOf<NpcMovementPacketSO>(op);
        std::string error;
        RTPacketParameter* received =
            packet != nullptr ? packet->Receive(payload, senderId, error) : nullptr;
        // A missing packet, a failed receive and a record of another type all end as null here, so
        // one test below covers them.
        auto* movement = dynamic_cast<NPCMovementParameter*>(received);
        // Only the reference's movement moves the ghost.
        if (movement == nullptr || movement->EntityId != referenceId)
            return;
        // The listeners now see a movement of the ghost: with the reference at 12 and the ghost at
        // 31, a record for 12 is delivered again as 31.
        movement->EntityId = ghostId;
        manager->DeliverPacketToListeners(op, *movement);
    } else if (op == RTOpCodes::Damage) {
        auto* packet = RTPacketManager::GetRTPacketOf<EntityDamagePacketSO>(op);
        const EntityDamagePacketParameter* parameter =
            packet != nullptr ? packet->ReceiveForGhost(payload, senderId) : nullptr;
        auto* ghostTarget = m_ghostNpc.Get()->GetComponent<BasicDamageTarget>();
        if (parameter == nullptr || ghostTarget == nullptr || parameter->TargetId() != referenceId)
            return;
        // The hit is copied into a local value before its target is changed, so the received
        // parameter keeps its own. With the ghost at 100 health and DamageReducedByArmor() at 30,
        // the health passed on is 70.
        Damage damage = parameter->GetDamage();
        damage.SetDamageTarget(ghostTarget);
        // The server's health is the ghost's after this hit.
        EntityDamagePacketSO::ApplyDamageToTarget(
            senderId, ghostTarget->GetHealth() - damage.DamageReducedByArmor(), damage);
    }
}

// Follows the reference's later records, where Update copies only the first one. The incoming
// record is const, so the ids are exchanged in a copy.
void ZombieGhostPlayerTool::OnEntityData(const MatchEntityData& entityData) {
    int referenceId = -1;
    int ghostId = -1;
    if (!BoundIds(referenceId, ghostId) || entityData.id != referenceId)
        return;
    AliveEntity* ghost = m_ghostNpc.Get();
    ghost->SetIsManagedLocally(false);
    MatchEntityData copy;
    copy.CopyFrom(entityData);
    copy.id = ghostId;
    copy.localId = ghost->LocalId();
    ghost->DeserializeEntity(copy, true, false);
}

}  // namespace game
