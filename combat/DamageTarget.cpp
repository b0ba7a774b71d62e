/*
 * Turns a stream of queued hits into a few applied damages. AccumulateDamage appends to
 * m_damageBuffer, and every third Update lets MergeDamageBuffer fold the hits that are due into
 * m_mergedDamages, erases those from the buffer, asks DecideDamageApplication what this device may
 * do, and hands each result to the virtual ApplyDamageFinal_. Initialize has to run first: it
 * registers the target with the damage manager and records whether a session manager exists,
 * without which InMatch answers false. Recycle undoes the registration and drops the pending hits.
 */
#include "combat/DamageTarget.h"

#include <algorithm>

#include "combat/DamageManager.h"
#include "combat/FlagNames.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/ServerEntity.h"

namespace game {

namespace {
// Without a match controller the safer reading: the server owns health.
bool UseAuthoritativeDamage() {
    const MultiplayerGameController* controller = MultiplayerGameController::Instance();
    return controller == nullptr || controller->m_selectedOptions.UseAuthoritativeDamage();
}
}  // namespace

DamageTarget::DamageTarget() {
    // The capacities only spare early reallocations; they are not limits, and each vector grows
    // past them when more hits arrive.
    m_damageBuffer.reserve(30);
    m_mergedDamages.reserve(5);
    m_attackIdsRegister.reserve(5);
}

DamageTarget::~DamageTarget() = default;

void DamageTarget::Deserialize(platform::JsonReader& reader) {
    ReadFlagNames(reader, "m_damageGroup", m_damageGroup);
    reader.Optional("m_targetRadius", m_targetRadius);
    reader.OptionalEnum("m_fxMaterial", m_fxMaterial, EnumNames(FXMaterials{}));
}

void DamageTarget::Awake() {
    m_serverEntity = GetComponent<ServerEntity>();
    m_collider = GetComponent<platform::Collider>();
}

void DamageTarget::OnDestroy() {
    // Recycle is virtual, so a subclass's clean-up runs here too. It withdraws the raw pointer
    // that Initialize gave the damage manager before this object goes away.
    Recycle(false);
}

void DamageTarget::AccumulateDamage(const Damage& damage) {
    m_damageBuffer.push_back(damage);
    // Kept in step with the vector by hand: raised here, zeroed wherever the buffer is cleared,
    // and taken afresh from the vector after a merge.
    ++m_damageBufferSize;
    if (damage.DamageDoerType() == DamageDoerTypes::LocalDamageDoer) {
        m_currentDamageHeat =
            platform::Mathf::Clamp01(m_currentDamageHeat + HEAT_DAMAGE_PER_DAMAGE_RECEIVED);
        // Set, not added to, so the countdown runs from the latest local hit however many came
        // before it.
        m_timeToReduceHeatDamage = TIME_TO_REDUCE_HEAT_DAMAGE;
    }
}

bool DamageTarget::CanReceiveDamageFrom(DamageGroups sourceGroup) const {
    // Tested before the flags are compared, so such a source also reaches a target whose own group
    // is None.
    if (sourceGroup == DamageGroups::All)
        return true;
    if (sourceGroup == DamageGroups::None) {
        platform::Debug::LogWarning("[WARNING] Can't apply damage if the damageGroup is NONE");
        return false;
    }
    return ToBits(sourceGroup & m_damageGroup) != 0;
}

DamageApplication DamageTarget::DecideDamageApplication(bool inMatch, bool authoritativeDamage,
                                                        DamageDoerTypes doerType,
                                                        bool canReceiveNonAuthoritativeDamage) {
    // The struct's defaults are the answer outside a match, which is why the early return hands it
    // back untouched. Changing a default changes offline play.
    DamageApplication how;
    if (!inMatch)
        return how;
    const bool local = doerType == DamageDoerTypes::LocalDamageDoer;
    how.sendPacketToServer = how.showFx = how.affectMovement = local;
    // With a local doer, no authoritative damage and a target that does not accept
    // non-authoritative damage, this is false while the three flags above stay true: the hit is
    // shown and sent, but health stays.
    how.removeHealth = !authoritativeDamage && local && canReceiveNonAuthoritativeDamage;
    return how;
}

float DamageTarget::GetHealthProgress() const {
    const float maxHealth = GetMaxHealth();
    if ((maxHealth < 0.0f ? -maxHealth : maxHealth) < 0.01f)
        return 1.0f;
    return platform::Mathf::Clamp01(GetHealth() / maxHealth);
}

bool DamageTarget::InMatch() const {
    // The flag is taken once in Initialize, so a session manager created later does not count. The
    // instance is still tested below because it may have gone since.
    if (!m_hasNakamaManager)
        return false;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    return session != nullptr && session->GetRTState() == RTState::InMatch;
}

void DamageTarget::Update() {
    // Asked only with hits queued: the answer reads the health holder, an
    // object that a quiet frame need not touch.
    if ((m_damageBufferSize > 0 || !m_damageBuffer.empty()) && IsDead()) {
        // Delayed hits go as well. The early return also holds the frame counter and the heat
        // countdown still for this frame.
        m_damageBuffer.clear();
        m_damageBufferSize = 0;
        return;
    }
    // The counter also runs while the buffer is empty, so a hit waits one to three Updates: with
    // the counter at 2, a hit queued now is handled by the next Update.
    if (++m_frameCount >= ACCUMULATE_DAMAGE_FRAMES) {
        m_frameCount = 0;
        if (m_damageBufferSize > 0) {
            const bool inMatch = InMatch();
            int mergedCount = 0;
            const std::vector<Damage>& merged = MergeDamageBuffer(
                m_damageBuffer,
                platform::Time::deltaTime() * static_cast<float>(ACCUMULATE_DAMAGE_FRAMES),
                mergedCount);
            // The merge has already shortened the delays in place, so this removes exactly the
            // hits it took. It must come before the loop below, or an undelayed hit queued while
            // applying would be erased without being applied.
            std::erase_if(m_damageBuffer, [](const Damage& d) { return d.Delay() <= 0.0f; });
            m_damageBufferSize = static_cast<int>(m_damageBuffer.size());
            // By index and by copy: a hit queued while applying (a kill that
            // sets off a blast) goes into the buffer, never into this list.
            const bool authoritative = inMatch && UseAuthoritativeDamage();
            // `merged` refers to m_mergedDamages, which Recycle empties. Testing its size on each
            // pass ends the loop if applying a damage recycles the target.
            for (int i = 0; i < mergedCount && i < static_cast<int>(merged.size()); ++i) {
                Damage damage = merged[static_cast<size_t>(i)];
                const DamageApplication how =
                    DecideDamageApplication(inMatch, authoritative, damage.DamageDoerType(),
                                            m_canReceiveNonAuthoritativeDamage);
                // Recorded before the hook runs, so both the hook and ApplyDamageFinal_ see the
                // decision in the damage itself.
                damage.SetHealthRemoved(how.removeHealth);
                ModifyDamageBeforeApplyIt(damage);
                ApplyDamageFinal_(damage, how.removeHealth, how.showFx, how.affectMovement,
                                  how.sendPacketToServer, false);
            }
        }
    }
    if (m_currentDamageHeat >= 0.0f) {
        m_timeToReduceHeatDamage -= platform::Time::deltaTime();
        // Heat does not fade: it holds its value until the countdown runs out, then falls to 0 in
        // one step.
        if (m_timeToReduceHeatDamage <= 0.0f)
            m_currentDamageHeat = 0.0f;
    }
}

const std::vector<Damage>& DamageTarget::MergeDamageBuffer(std::vector<Damage>& buffer,
                                                           float elapsed, int& mergedCount) {
    m_attackIdsRegister.clear();
    m_mergedDamages.clear();
    mergedCount = 0;
    for (Damage& damage : buffer) {
        if (damage.Delay() > 0.0f) {
            // Written through the reference into the caller's buffer, so the wait carries over to
            // the next merge.
            damage.SetDelay(damage.Delay() - elapsed);
            if (damage.Delay() > 0.0f)
                continue;
        }
        const auto it =
            std::find(m_attackIdsRegister.begin(), m_attackIdsRegister.end(), damage.AttackId());
        if (it != m_attackIdsRegister.end()) {
            // The position in the id register is also the position in the merged list, so the two
            // must grow together. Hits with ids 1, 2, 1 give two entries, the third hit joining
            // entry 0.
            m_mergedDamages[static_cast<size_t>(it - m_attackIdsRegister.begin())].Merge(damage);
        } else {
            m_attackIdsRegister.push_back(damage.AttackId());
            m_mergedDamages.push_back(damage);
            ++mergedCount;
        }
    }
    return m_mergedDamages;
}

void DamageTarget::Initialize(float /*maxHealth*/) {
    // Recycle at this level leaves the flag set; a subclass has to clear it before a reused target
    // can be initialised again.
    if (m_initialized) {
        platform::Debug::LogWarning("[WARNING] You can't register the damage target " +
                                    gameObject()->name() + " twice.");
        return;
    }
    if (DamageManager* manager = DamageManager::Instance())
        manager->RegisterDamageTarget(this);
    m_hasNakamaManager = NakamaSessionManager::Instance() != nullptr;
    m_initialized = true;
}

ServerEntity* DamageTarget::GetServerEntity() const {
    // Looks again while the reference is empty, so an entity added after Awake is still found.
    if (!m_serverEntity)
        m_serverEntity = GetComponent<ServerEntity>();
    return m_serverEntity.Get();
}

bool DamageTarget::ReadyToReceiveDamage() const {
    const ServerEntity* entity = GetServerEntity();
    return entity != nullptr && entity->IsLinkedWithServer();
}

void DamageTarget::Recycle(bool /*recycleAll*/) {
    // The manager may already be gone when objects are torn down, hence the test.
    if (DamageManager* manager = DamageManager::Instance())
        manager->UnregisterDamageTarget(this);
    m_damageBuffer.clear();
    m_mergedDamages.clear();
    m_damageBufferSize = 0;
    m_frameCount = 0;
}

int DamageTarget::Id() const {
    int id = -1;
    if (const ServerEntity* entity = GetServerEntity())
        entity->TryToGetServerId(id);
    return id;
}

platform::Collider* DamageTarget::Collider() const {
    return m_collider.Get();
}

void DamageTarget::SetCollider(platform::Collider* collider) {
    m_collider = collider;
}

}  // namespace game
