/*
 * Turns hits that the base target has accepted into zombie reactions, and the first kill into a
 * death with loot and a saved record. Both paths fill a sequence record and hand it to the state
 * switcher, which is optional throughout. The base class runs first in each override, and its
 * result or the earlier killed state decides whether the zombie part follows. m_hasLoot links the
 * loot roll to the offer and the outline, and is cleared when the zombie is recycled.
 */
#include "combat/ZombieDamageTarget.h"

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/DamageSequence.h"
#include "combat/DeathSequence.h"
#include "combat/HitFeedbackController.h"
#include "core/grid/GridEntity.h"
#include "flow/LevelInitBootstrap.h"
#include "items/loot/LootInitBootstrap.h"
#include "items/tasks/TimeManager.h"
#include "needs/LootableInventory.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "player/StoppingPowerController.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(ZombieDamageTarget);

// One damage record is made here and refilled for each reaction, so whoever keeps the pointer sees
// the values of the latest hit.
ZombieDamageTarget::ZombieDamageTarget()
    : m_damageSequenceParam(std::make_shared<DamageSequenceParam>(SequenceTypes::Damage)) {}

ZombieDamageTarget::~ZombieDamageTarget() = default;

void ZombieDamageTarget::Initialize(float maxHealth) {
    NPCDamageTarget::Initialize(maxHealth);
    // Kill fills in the rest of the death record but not the id, so it has to be set here.
    m_deathSequenceParam->SetTargetID(Id());
}

bool ZombieDamageTarget::ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx,
                                           bool affectMovement, bool sendPacketToServer,
                                           bool skipInvulnerability) {
    // A hit the base refused causes no reaction and leaves the stopping force alone. From here on
    // the result is true whatever the reaction, because it reports the applied hit and not a
    // change of state.
    if (!NPCDamageTarget::ApplyDamageFinal_(damage, removeHealth, showFx, affectMovement,
                                            sendPacketToServer, skipInvulnerability))
        return false;
    HitForceTypes force = damage.HitForce();
    bool stopping = false;
    // The stopping force counts as used up at or below the minimum. A controller whose reaction is
    // None never takes this path, and neither does a hit that may not move the zombie, so the
    // force is not reset for them.
    if (StoppingPowerController* controller = GetStoppingPowerController();
        controller != nullptr && affectMovement &&
        controller->CurrentStoppingForce() <= controller->MinStoppingMultiplier() &&
        controller->HitReactionOnReachingMaxStopping() != HitForceTypes::None) {
        controller->ResetForce(true);
        // Remembered in a flag because the reset has just changed the force that the condition
        // looked at.
        stopping = true;
    }
    // A stopping hit skips both early returns, so even a hit of force None or LightAdditive ends
    // in a full damage sequence.
    if (!stopping) {
        if (force == HitForceTypes::LightAdditive) {
            // Without effects the additive hit shows nothing, yet it still returns here and never
            // changes the state.
            if (showFx) {
                if (HitFeedbackController* feedback = HitFeedback())
                    feedback->ReceiveAttack(damage.AttackDirection(), HitForceTypes::LightAdditive,
                                            damage.WeaponDamageOrigin());
            }
            return true;
        }
        if (force == HitForceTypes::None)
            return true;
    }
    if (!affectMovement)
        return true;
    if (stopping) {
        const StoppingPowerController* controller = GetStoppingPowerController();
        // Keeps the stronger of the two forces, which relies on the numeric order of
        // HitForceTypes. If the hit's value is 3 and the reaction's 2, the hit keeps 3; with 1
        // against 2 it is raised to 2.
        if (static_cast<int>(controller->HitReactionOnReachingMaxStopping()) >
            static_cast<int>(force))
            force = controller->HitReactionOnReachingMaxStopping();
    }
    // The record is recycled before it is filled, so that clearing old data cannot wipe the new
    // values.
    m_damageSequenceParam->Recycle(false);
    m_damageSequenceParam->SetSequenceType(SequenceTypes::Damage);
    m_damageSequenceParam->HitForce = DamageSequence::PlayableHitForce(force);
    m_damageSequenceParam->AttackDirection = damage.AttackDirection();
    m_damageSequenceParam->DamageOrigin = damage.WeaponDamageOrigin();
    m_damageSequenceParam->DamageSourceId = damage.DamageDoerId();
    if (ActorStateSwitcher* switcher = StateSwitcher())
        switcher->TryToChangeState(m_damageSequenceParam, false);
    return true;
}

void ZombieDamageTarget::Kill(const Damage& damage) {
    // Read before the base call, which may mark the target as killed. A repeated kill still
    // reaches the base but starts no second death, loot roll or save.
    const bool alreadyKilled = Killed();
    NPCDamageTarget::Kill(damage);
    if (alreadyKilled)
        return;
    m_deathSequenceParam->SetSequenceType(SequenceTypes::Death);
    m_deathSequenceParam->SetCanBeRevived(false);
    m_deathSequenceParam->SetDeathOptions(
        DeathOptions(damage.DamageReducedByArmor(), GetMaxHealth(), damage.WeaponDeathType(),
                     damage.HitPoint(), damage.DeathDeathHitPresetType(), damage.RandomValue(),
                     damage.WeaponAmputableOptionTypes(), damage.Direction(), IsExecution()));
    // Server time is preferred for the death; the device's UTC clock stands in when there is no
    // time manager.
    const TimeManager* time = TimeManager::Instance();
    m_deathSequenceParam->SetDeathTime(time != nullptr ? time->GetServerTime()
                                                       : platform::Clock::UtcNow());
    if (ActorStateSwitcher* switcher = StateSwitcher())
        switcher->TryToChangeState(m_deathSequenceParam, false);
    if (auto* grid = GetComponent<GridEntity>())
        grid->SetIcon(EntityIconType::None);

    // Cleared before the roll because the callback may run inside GenerateLoot; clearing it
    // afterwards would lose the loot just found.
    m_hasLoot = false;
    if (!ForceNoLoot()) {
        if (auto* loot = GetComponent<LootInitBootstrap>()) {
            // The callback may run after the zombie is gone, so it holds a reference that it
            // checks instead of a bare this.
            platform::Ref<ZombieDamageTarget> self = this;
            loot->GenerateLoot(SurvivorPlayer::MainLocalPlayer(),
                               [self](bool success, InitBootstrap* /*bootstrap*/) {
                                   ZombieDamageTarget* target = self.Get();
                                   if (target == nullptr || !success)
                                       return;
                                   auto* lootable = target->GetComponent<LootableInventory>();
                                   // A roll can succeed and still leave the inventory empty; such
                                   // a body keeps m_hasLoot false and gets no loot icon.
                                   if (lootable == nullptr || lootable->m_inventory.IsEmpty())
                                       return;
                                   lootable->m_iconType = EntityIconType::BodyWithLoot;
                                   lootable->RefreshMiniMap();
                                   target->m_hasLoot = true;
                               });
        }
    }
    // Only loot known by the time the roll returns is offered at once.
    if (m_hasLoot)
        OfferLoot(damage.DeathDeathHitPresetType());
    SetHighlight(m_hasLoot ? HighlightState::Loot : HighlightState::None);
    SaveKilledState();
}

void ZombieDamageTarget::SaveKilledState() {
    ILocalEntityStorage* storage = ServerEntities::LocalEntityStorage();
    auto* entity = GetComponent<ServerEntity>();
    // A death is saved just for a registered entity in an active level with local storage; in any
    // other setting the kill stands but leaves no record.
    if (LevelInitBootstrap::Active() == nullptr || storage == nullptr || entity == nullptr ||
        !entity->RegisteredInClient())
        return;
    // Creatures made without a kind (the waves of a horde event) are not part
    // of the level's saved state.
    if (entity->Type() == ItemIds::None)
        return;
    entity->SaveLocalDeath(storage);
}

void ZombieDamageTarget::Recycle(bool recycleAll) {
    NPCDamageTarget::Recycle(recycleAll);
    // A zombie used again must not report the loot of its former body.
    m_hasLoot = false;
}

}  // namespace game
