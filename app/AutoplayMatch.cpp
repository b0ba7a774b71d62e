#include "app/AutoplayMatch.h"

#include <cmath>

#include "combat/TrapInstance.h"
#include "creatures/NPCBrain.h"
#include "flow/GameController.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/tasks/TimeManager.h"
#include "online/NakamaSessionManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/AttachableEntity.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "realtime/ShotPacketParameter.h"

namespace survivor {

using platform::Debug;
using platform::Format;

namespace {

// Lines of one kind about one other player come at most this often, each
// with what happened since the last.
constexpr float MATCH_LINE_SECONDS = 5.0f;
// A survivor copy that moved less than this since its last line stands.
constexpr float MATCH_MOVE_METRES = 1.5f;
// How often the creatures are looked over, and how far one must have come
// from where it was first seen to count as moving.
constexpr float MATCH_CREATURE_LOOK_SECONDS = 0.5f;
constexpr float MATCH_CREATURE_MOVE_METRES = 0.5f;

float FlatDistanceOfMatch(const platform::Vector3& a, const platform::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

std::string EntityNameOfMatch(int serverId) {
    game::ServerEntity* entity = nullptr;
    if (game::ServerEntities::GetEntityByServerId(serverId, entity) && entity != nullptr)
        return entity->gameObject()->name();
    return Format("entity {0}", serverId);
}

}  // namespace

AutoplayMatchLog::~AutoplayMatchLog() {
    if (m_sentHandle >= 0)
        game::RTPacketManager::DebugUnsubscribeToPacketSent(m_sentHandle);
    if (game::RTPacketManager* packets = m_packets.Get()) {
        packets->UnsubscribeListener(game::RTOpCodes::Shot, this);
        packets->UnsubscribeListener(game::RTOpCodes::Damage, this);
    }
}

void AutoplayMatchLog::AfterFrame() {
    Listen();
    // Out of a match there are no other players' survivors or traps, and
    // every creature is this device's own.
    if (!game::NakamaSessionManager::IsOnlineMatch())
        return;
    FollowOthers();
    FollowCreatures();
    FollowTraps();
    FollowIdleVariants();
}

void AutoplayMatchLog::Listen() {
    // This device's own shots, as it sends them (the match relays a shot to
    // the other devices only).
    if (m_sentHandle < 0)
        m_sentHandle = game::RTPacketManager::DebugSubscribeToPacketSent(
            [this](const game::RTBasePacketSO&, const game::RTPacketManager::DebugPacket& sent) {
                if (sent.m_opCode != game::RTOpCodes::Shot)
                    return;
                ++m_ownShots;
                const float now = platform::Time::time();
                if (now - m_ownShotLineAt < MATCH_LINE_SECONDS)
                    return;
                Debug::Log(
                    Format("Match: this device sends its survivor's shot{0}",
                           m_ownShots > 1 ? Format(" ({0} shots)", m_ownShots) : std::string()));
                m_ownShots = 0;
                m_ownShotLineAt = now;
            });
    game::RTPacketManager* packets = game::RTPacketManager::Instance();
    if (packets == m_packets.Get())
        return;
    m_packets = packets;
    if (packets == nullptr)
        return;
    packets->SubscribeListenerOnce(game::RTOpCodes::Shot, this);
    packets->SubscribeListenerOnce(game::RTOpCodes::Damage, this);
}

AutoplayMatchLog::Other* AutoplayMatchLog::OtherOf(const game::SurvivorPlayer& player) {
    Other& other = m_others[player.PlayerId()];
    other.name = player.PlayerName().empty() ? player.PlayerId() : player.PlayerName();
    return &other;
}

game::SurvivorPlayer* AutoplayMatchLog::OtherBySurvivorId(int serverId) const {
    const game::GameController* controller = game::GameController::Instance();
    if (controller == nullptr || serverId < 0)
        return nullptr;
    for (game::SurvivorPlayer* player : controller->Players()) {
        const game::Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
        if (survivor != nullptr && !player->IsLocalPlayer() && survivor->GetEntityId() == serverId)
            return player;
    }
    return nullptr;
}

bool AutoplayMatchLog::IsOwnSurvivorId(int serverId) {
    const game::GameController* controller = game::GameController::Instance();
    if (controller == nullptr || serverId < 0)
        return false;
    for (game::SurvivorPlayer* player : controller->Players()) {
        const game::Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
        if (survivor != nullptr && player->IsLocalPlayer() && survivor->GetEntityId() == serverId)
            return true;
    }
    return false;
}

// The other players' survivors: first seen, then moving.
void AutoplayMatchLog::FollowOthers() {
    const game::GameController* controller = game::GameController::Instance();
    if (controller == nullptr)
        return;
    const float now = platform::Time::time();
    for (game::SurvivorPlayer* player : controller->Players()) {
        const game::Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
        if (survivor == nullptr || player->IsLocalPlayer() ||
            !survivor->gameObject()->activeInHierarchy())
            continue;
        Other& other = *OtherOf(*player);
        const platform::Vector3 at = survivor->transform()->position();
        // A copy waits out of the level until its first sample places it.
        if (at.x >= game::PlayerInitBootstrap::REMOTE_PARKING - 1.0f)
            continue;
        if (!other.seen) {
            other.seen = true;
            other.loggedAt = at;
            other.movedLineAt = now;
            Debug::Log(Format("Match: {0}'s survivor is in the level at ({1:F1}, {2:F1})",
                              other.name, at.x, at.z));
            continue;
        }
        if (now - other.movedLineAt < MATCH_LINE_SECONDS ||
            FlatDistanceOfMatch(at, other.loggedAt) < MATCH_MOVE_METRES)
            continue;
        Debug::Log(
            Format("Match: {0}'s survivor moves to ({1:F1}, {2:F1})", other.name, at.x, at.z));
        other.loggedAt = at;
        other.movedLineAt = now;
    }
}

// On a device that does not run them, the creatures move from the host's
// samples: each is told of once, when it has come from where it was first
// seen, with whether its own brain rests as it should.
void AutoplayMatchLog::FollowCreatures() {
    const float now = platform::Time::time();
    if (now < m_nextCreatureLook)
        return;
    m_nextCreatureLook = now + MATCH_CREATURE_LOOK_SECONDS;
    for (const platform::Ref<game::ServerEntity>& ref : game::ServerEntities::GetAllEntities()) {
        const game::ServerEntity* entity = ref.Get();
        if (entity == nullptr || entity->IsManagedLocally() ||
            !entity->gameObject()->activeInHierarchy())
            continue;
        const game::NPCBrain* brain = entity->GetComponent<game::NPCBrain>();
        const int id = entity->gameObject()->GetInstanceID();
        if (brain == nullptr || m_creaturesTold.count(id) != 0)
            continue;
        const platform::Vector3 at = entity->transform()->position();
        const auto first = m_creaturesFirstAt.try_emplace(id, at).first;
        if (FlatDistanceOfMatch(at, first->second) < MATCH_CREATURE_MOVE_METRES)
            continue;
        m_creaturesTold.insert(id);
        if (brain->IsThinking())
            Debug::LogWarning(
                Format("[WARNING] Match: creature {0} thinks on this device, which does not run it",
                       entity->gameObject()->name()));
        else
            Debug::Log(
                Format("Match: creature {0} moves from the host's samples to ({1:F1}, "
                       "{2:F1})",
                       entity->gameObject()->name(), at.x, at.z));
    }
}

// A trap stands in the level for every device of the match; the ones
// another player placed are told of as they first appear here, once each.
void AutoplayMatchLog::FollowTraps() {
    const float now = platform::Time::time();
    if (now < m_nextTrapLook)
        return;
    m_nextTrapLook = now + MATCH_CREATURE_LOOK_SECONDS;
    const game::SurvivorPlayer* me = game::SurvivorPlayer::MainLocalPlayer();
    const game::GameController* controller = game::GameController::Instance();
    for (const platform::Ref<game::ServerEntity>& ref : game::ServerEntities::GetAllEntities()) {
        const auto* entity = dynamic_cast<const game::AttachableEntity*>(ref.Get());
        if (entity == nullptr || !entity->gameObject()->activeInHierarchy())
            continue;
        const game::TrapInstance* trap = entity->GetComponent<game::TrapInstance>();
        // A trap the level placed itself has no owner part in its id.
        const std::string owner = entity->LocalId().find(':') != std::string::npos
                                      ? game::AttachableEntity::OwnerIdOf(entity->LocalId())
                                      : std::string();
        if (trap == nullptr || owner.empty() || (me != nullptr && owner == me->PlayerId()) ||
            !m_trapsTold.insert(entity->gameObject()->GetInstanceID()).second)
            continue;
        std::string name = owner;
        game::SurvivorPlayer* player = nullptr;
        if (controller != nullptr && controller->GetPlayerById(owner, player) && player != nullptr)
            name = OtherOf(*player)->name;
        const platform::Vector3 at = entity->transform()->position();
        Debug::Log(Format("Match: {0}'s trap {1} appears at ({2:F1}, {3:F1})", name,
                          game::ItemIdsName(trap->m_itemIds), at.x, at.z));
    }
}

// The picks of the creatures' idle-variant machines: on every device of a
// match a creature entering its variants within one server minute picks the
// same one. The line names the creature by its server id, which every device
// shares, and the minute by this device's server clock; a frame that spans a
// minute's end tells of nothing, its pick's minute being unknown.
void AutoplayMatchLog::FollowIdleVariants() {
    const int minute = game::TimeManager::ServerNow().Minute();
    const bool withinAMinute = minute == m_lastServerMinute;
    m_lastServerMinute = minute;
    const int variantTag = platform::Animator::StringToHash("IdleVariant");
    for (const platform::Ref<game::ServerEntity>& ref : game::ServerEntities::GetAllEntities()) {
        const game::ServerEntity* entity = ref.Get();
        if (entity == nullptr || !entity->gameObject()->activeInHierarchy() ||
            entity->GetComponent<game::NPCBrain>() == nullptr)
            continue;
        const platform::Animator* animator =
            entity->gameObject()->GetComponentInChildren<platform::Animator>();
        const platform::AnimatorController* controller =
            animator != nullptr ? animator->runtimeAnimatorController() : nullptr;
        if (controller == nullptr || controller->layers().empty())
            continue;
        const platform::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        int& last = m_creatureStates[entity->gameObject()->GetInstanceID()];
        const bool entered = state.fullPathHash != last;
        last = state.fullPathHash;
        int serverId = -1;
        if (!entered || state.tagHash != variantTag || !withinAMinute ||
            !entity->TryToGetServerId(serverId))
            continue;
        const int index = controller->FindState(0, state.fullPathHash);
        if (index < 0)
            continue;
        Debug::Log(Format("Match: creature {0} idles as '{1}' in server minute {2}", serverId,
                          controller->layers()[0].states[static_cast<size_t>(index)].name, minute));
    }
}

// A shot of another player's survivor, or a hit it dealt, as this device
// receives it.
void AutoplayMatchLog::PacketReceivedFromServer(const game::RTPacketParameter& parameter) {
    const float now = platform::Time::time();
    if (const auto* shot = dynamic_cast<const game::ShotPacketParameter*>(&parameter)) {
        game::SurvivorPlayer* player = OtherBySurvivorId(shot->ShooterId);
        if (player == nullptr)
            return;
        Other& other = *OtherOf(*player);
        ++other.shots;
        if (now - other.shotLineAt < MATCH_LINE_SECONDS)
            return;
        Debug::Log(Format("Match: {0}'s survivor shoots{1}", other.name,
                          shot->HasTarget && !shot->Multishot
                              ? " at " + EntityNameOfMatch(shot->TargetId)
                              : std::string()) +
                   (other.shots > 1 ? Format(" ({0} shots)", other.shots) : std::string()));
        other.shots = 0;
        other.shotLineAt = now;
        return;
    }
    if (const auto* damage = dynamic_cast<const game::EntityDamagePacketParameter*>(&parameter)) {
        const int doer = damage->GetDamage().DamageDoerId();
        if (IsOwnSurvivorId(doer)) {
            ++m_ownHits;
            if (now - m_ownHitLineAt < MATCH_LINE_SECONDS)
                return;
            Debug::Log(Format("Match: the server tells this device's hit on {0}{1}",
                              EntityNameOfMatch(damage->TargetId()),
                              m_ownHits > 1 ? Format(" ({0} hits)", m_ownHits) : std::string()));
            m_ownHits = 0;
            m_ownHitLineAt = now;
            return;
        }
        game::SurvivorPlayer* player = OtherBySurvivorId(doer);
        if (player == nullptr)
            return;
        Other& other = *OtherOf(*player);
        ++other.hits;
        if (now - other.hitLineAt < MATCH_LINE_SECONDS)
            return;
        Debug::Log(Format("Match: {0}'s survivor hits {1}{2}", other.name,
                          EntityNameOfMatch(damage->TargetId()),
                          other.hits > 1 ? Format(" ({0} hits)", other.hits) : std::string()));
        other.hits = 0;
        other.hitLineAt = now;
    }
}

}  // namespace survivor
