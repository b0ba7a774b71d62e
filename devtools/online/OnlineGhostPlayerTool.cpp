/*
 * Makes a second survivor from the main local player's equipment once the match is fully running,
 * then feeds it the packets and entity records that come back for that player. Update waits for
 * the right moment and asks for the ghost once; the creation callback stores it. From then on the
 * session's events drive it: each packet or record about the local player is readdressed to the
 * ghost's entity id and applied or delivered again. When another player joins, the tool can
 * recycle the ghost and switch its own object off.
 */
#include "devtools/online/OnlineGhostPlayerTool.h"

#include <optional>
#include <span>

#include "combat/Damage.h"
#include "combat/DamageTarget.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/MatchEntityData.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTPacketManager.h"
#include "realtime/RTState.h"
#include "realtime/RevivePacketParameter.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "realtime/ShotPacketParameter.h"
#include "save/GameStateToGameDataConverter.h"

namespace game {

REGISTER_COMPONENT(OnlineGhostPlayerTool);

namespace {

// The survivor of the main local player, or null.
Survivor* MainLocalSurvivorOfGhostTool() {
    // Null both without a main local player and while that player has no survivor yet, so callers
    // need a single check.
    SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
    return main != nullptr ? main->GetSurvivor() : nullptr;
}

}  // namespace

Survivor* OnlineGhostPlayerTool::GhostSurvivor() const {
    return m_ghostSurvivor.Get();
}

void OnlineGhostPlayerTool::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_enableMovement", m_enableMovement);
    reader.Optional("m_enableShots", m_enableShots);
    reader.Optional("m_autoDisableOnPlayerConnect", m_autoDisableOnPlayerConnect);
}

void OnlineGhostPlayerTool::Awake() {
    if (!platform::Application::isEditor())
        gameObject()->SetActive(false);
}

void OnlineGhostPlayerTool::Start() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    // Without a session at this point the tool stays unsubscribed, as Start is its one attempt.
    if (session == nullptr || m_subscribed)
        return;
    session->OnRTBytes.Subscribe(this, &OnlineGhostPlayerTool::OnBytesReceived);
    session->OnEntityData.Subscribe(this, &OnlineGhostPlayerTool::OnEntityData);
    session->OnPlayerJoined.Subscribe(this, &OnlineGhostPlayerTool::PlayerJoined);
    m_subscribed = true;
}

void OnlineGhostPlayerTool::OnDestroy() {
    if (!m_subscribed)
        return;
    // The session may already be gone when this object is destroyed; then there is nothing left to
    // unsubscribe from.
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        session->OnRTBytes.Unsubscribe(this, &OnlineGhostPlayerTool::OnBytesReceived);
        session->OnEntityData.Unsubscribe(this, &OnlineGhostPlayerTool::OnEntityData);
        session->OnPlayerJoined.Unsubscribe(this, &OnlineGhostPlayerTool::PlayerJoined);
    }
    m_subscribed = false;
}

void OnlineGhostPlayerTool::Update() {
    if (!m_ghostCreated) {
        const NakamaSessionManager* session = NakamaSessionManager::Instance();
        const GameInitBootstrap* gameInit = GameInitBootstrap::Instance();
        const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
        SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
        // The ghost copies the main player and needs a running match, so each of these must hold
        // in the same frame; otherwise the next frame tries again. A missing loading bootstrap
        // counts as loading done, while a missing game bootstrap keeps the tool waiting.
        if (session == nullptr || session->GetRTState() != RTState::InMatch ||
            gameInit == nullptr || !gameInit->HasFinished() ||
            (loading != nullptr && loading->IsRunning()) || main == nullptr ||
            main->GetSurvivor() == nullptr || JoinMatchInitBootstrap::JoiningMatch())
            return;
        const GameController* game = GameController::Instance();
        // Catches another player who was already there before the ghost was made; PlayerJoined
        // handles those who come later. With one player the ghost is made, with two the tool
        // switches off.
        if (m_autoDisableOnPlayerConnect && game != nullptr && game->PlayersCount() > 1) {
            gameObject()->SetActive(false);
            return;
        }
        // Set before the request, because the ghost arrives through a callback and later frames
        // would otherwise ask for more. Nothing resets it, so neither a failed creation nor a
        // recycled ghost is followed by another try.
        m_ghostCreated = true;
        CreateGhostPlayer(main);
        return;
    }
    // Bound, the ghost takes only what this tool forces on it.
    if (Survivor* ghost = m_ghostSurvivor.Get())
        if (auto* entity = ghost->GetComponent<ServerEntity>();
            entity && entity->IsLinkedWithServer())
            entity->ToggleDevReceiveModifications(false);
}

void OnlineGhostPlayerTool::CreateGhostPlayer(SurvivorPlayer* mainLocalPlayer) {
    if (mainLocalPlayer == nullptr)
        return;
    ItemListPtr equipment;
    GameStateToGameDataConverter::InventoryToData(mainLocalPlayer->Equipment(), equipment);
    // The callback holds a Ref and not a bare pointer, so an answer that comes after the tool was
    // destroyed is dropped.
    platform::Ref<OnlineGhostPlayerTool> self(this);
    PlayerInitBootstrap::CreatePlayer(GHOST_PLAYER_ID, GHOST_PLAYER_NAME, 1, equipment, false,
                                      [self](bool success, InitBootstrap* bootstrap) {
                                          if (OnlineGhostPlayerTool* tool = self.Get())
                                              tool->OnGhostCreated(success, bootstrap);
                                      });
}

void OnlineGhostPlayerTool::OnGhostCreated(bool success, InitBootstrap* bootstrap) {
    // The callback hands over the base bootstrap type. The cast gives null for a null or a
    // different bootstrap, and both then end in the error below like a reported failure.
    auto* playerInit = dynamic_cast<PlayerInitBootstrap*>(bootstrap);
    Survivor* ghost =
        success && playerInit != nullptr ? playerInit->GetInitializedSurvivor() : nullptr;
    if (ghost == nullptr) {
        platform::Debug::LogError("[ERROR] Fatal error creating GhostPlayer");
        return;
    }
    m_ghostSurvivor = ghost;
    if (auto* entity = ghost->GetComponent<ServerEntity>())
        entity->RegisterInServer(GHOST_PLAYER_ID, true);
    // Cyan at alpha 0.3 tells the ghost apart from the local survivor it copies.
    ghost->SetColor(platform::Color(0.0f, 1.0f, 1.0f, 0.3f));
    // The tool may have been switched off while the creation was still under way. PlayerJoined
    // then had no ghost to recycle, so the late arrival is recycled here.
    if (!gameObject()->activeSelf())
        RecycleGhost();
}

void OnlineGhostPlayerTool::RecycleGhost() {
    Survivor* ghost = m_ghostSurvivor.Get();
    // The reference is cleared before the recycling starts, so GhostSurvivor() is already null
    // during it and a second call finds nothing to do.
    m_ghostSurvivor = platform::Ref<Survivor>();
    if (ghost == nullptr)
        return;
    if (auto* bootstrap = ghost->GetComponent<PlayerInitBootstrap>())
        bootstrap->InitBootstrapRecycle(false);
}

void OnlineGhostPlayerTool::PlayerJoined(const std::string& playerId, bool isComplete) {
    (void)isComplete;
    const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
    // The local player's own join is ignored. Without a main local player any joining id counts as
    // another player.
    if (!m_autoDisableOnPlayerConnect || (main != nullptr && playerId == main->PlayerId()))
        return;
    RecycleGhost();
    gameObject()->SetActive(false);
}

int OnlineGhostPlayerTool::MainLocalSurvivorId() {
    const Survivor* survivor = MainLocalSurvivorOfGhostTool();
    return survivor != nullptr ? survivor->GetEntityId() : -1;
}

// Handles only packets sent by the main local player, and only once a ghost exists. Each branch
// tests its own op code, so a movement or shot packet whose switch is off falls through the whole
// chain and does nothing. Damage and revives must also target the local survivor: with local
// entity 7 and ghost 9, a hit on 7 lands on 9, while a hit on 5 is dropped.
void OnlineGhostPlayerTool::OnBytesReceived(const std::vector<uint8_t>& bytes, int64_t opCode,
                                            const std::string& senderId) {
    Survivor* ghost = m_ghostSurvivor.Get();
    const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
    RTPacketManager* manager = RTPacketManager::Instance();
    if (ghost == nullptr || main == nullptr || manager == nullptr || senderId != main->PlayerId())
        return;
    const std::span<const uint8_t> payload(bytes);
    const std::string ghostId = GHOST_PLAYER_ID;
    std::string error;
    const auto op = static_cast<RTOpCodes>(opCode);
    // Movement and shots apply nothing when received: the ghost's copy is
    // moved (or fires) by the listeners of its own entity id.
    if (auto* movement = RTPacketManager::GetRTPacketOf<PlayerMovementPacketSO>(op);
        movement != nullptr && op == RTOpCodes::PlayerMovement && m_enableMovement) {
        RTPacketParameter* received = movement->Receive(payload, ghostId, error);
        // A null result, or one of another type, casts to null and nothing is delivered.
        if (auto* parameter = dynamic_cast<PlayerMovementParameter*>(received)) {
            // The id must change before the delivery, since listeners are picked by entity id.
            // With the local id left in place the packet would reach the local survivor's
            // listeners and not the ghost's.
            parameter->EntityId = ghost->GetEntityId();
            manager->DeliverPacketToListeners(op, *parameter);
        }
    } else if (auto* shot = RTPacketManager::GetRTPacketOf<ShotPacketSO>(op);
               shot != nullptr && op == RTOpCodes::Shot && m_enableShots) {
        RTPacketParameter* received = shot->Receive(payload, ghostId, error);
        if (auto* parameter = dynamic_cast<ShotPacketParameter*>(received)) {
            // The shooter is the ghost here, so its own listeners play the shot.
            parameter->ShooterId = ghost->GetEntityId();
            manager->DeliverPacketToListeners(op, *parameter);
        }
    } else if (auto* damagePacket = RTPacketManager::GetRTPacketOf<EntityDamagePacketSO>(op);
               damagePacket != nullptr && op == RTOpCodes::Damage) {
        const EntityDamagePacketParameter* parameter =
            damagePacket->ReceiveForGhost(payload, ghostId);
        DamageTarget* ghostTarget = ghost->MyDamageTarget();
        const int mainId = MainLocalSurvivorId();
        // Only hits on the local survivor are replayed; the ghost's health
        // before this hit stands as the server's.
        if (parameter == nullptr || ghostTarget == nullptr || mainId == -1 ||
            parameter->TargetId() != mainId)
            return;
        // Works on a copy, as the received parameter is read-only; amount and origin stay, only
        // the target becomes the ghost's.
        Damage damage = parameter->GetDamage();
        damage.SetDamageTarget(ghostTarget);
        EntityDamagePacketSO::ApplyDamageToTarget(ghostId, ghostTarget->GetHealth(), damage);
    } else if (auto* revivePacket = RTPacketManager::GetRTPacketOf<RevivePacketSO>(op);
               revivePacket != nullptr && op == RTOpCodes::Healing) {
        const RevivePacketParameter* parameter = revivePacket->ReceiveForGhost(payload, ghostId);
        const int mainId = MainLocalSurvivorId();
        if (parameter == nullptr || mainId == -1 || parameter->TargetId() != mainId ||
            ghost->GetEntityId() == -1)
            return;
        // Copied for the same reason as the damage, then pointed at the ghost. The check above has
        // made sure that the ghost's id is not -1.
        RevivePacketParameter revive = *parameter;
        revive.SetData(ghost->GetEntityId());
        RevivePacketSO::Apply(revive);
    } else if (auto* overridePacket = RTPacketManager::GetRTPacketOf<OverrideHealthPacketSO>(op);
               overridePacket != nullptr && op == RTOpCodes::OverrideHealth) {
        // Whatever entity it named, the override lands on the ghost, once the
        // ghost has an id to land on.
        const OverrideHealthPacketParameter* parameter =
            overridePacket->ReceiveForGhost(payload, ghostId);
        if (parameter == nullptr || ghost->GetEntityId() == -1)
            return;
        OverrideHealthPacketParameter healthOverride = *parameter;
        healthOverride.EntityId = ghost->GetEntityId();
        OverrideHealthPacketSO::Apply(healthOverride);
    }
}

// Mirrors the server's record of the local survivor onto the ghost. With local server id 7 and
// ghost 9, a record for 7 is copied, renumbered to 9 and applied, and a record for any other
// entity is ignored.
void OnlineGhostPlayerTool::OnEntityData(const MatchEntityData& entityData) {
    Survivor* ghost = m_ghostSurvivor.Get();
    auto* ghostEntity = ghost != nullptr ? ghost->GetComponent<ServerEntity>() : nullptr;
    ServerEntity* known = nullptr;
    const Survivor* mainSurvivor = MainLocalSurvivorOfGhostTool();
    const auto* mainEntity =
        mainSurvivor != nullptr ? mainSurvivor->GetComponent<ServerEntity>() : nullptr;
    int mainId = -1;
    // The order matters: TryToGetServerId fills mainId before the last comparison reads it, and
    // the null test of mainEntity comes before the call on it. An entity without a server id yet
    // ends here too.
    if (ghostEntity == nullptr || !ServerEntities::GetEntityByServerId(entityData.id, known) ||
        mainEntity == nullptr || !mainEntity->TryToGetServerId(mainId) || entityData.id != mainId)
        return;
    // A copy: the other listeners keep the record as it came.
    MatchEntityData copy;
    // Copy first and set the ids afterwards, or the copy would bring the local survivor's ids
    // back.
    copy.CopyFrom(entityData);
    copy.id = ghost->GetEntityId();
    copy.localId = ghostEntity->LocalId();
    ghostEntity->DeserializeEntity(copy, true, true);
}

}  // namespace game
